# Build settings shared by the engine and the writer: the caller code that
# hosts pass in the low 15 bits of flags, and the key the data files are
# scrambled with. Both must match what hosts and data files expect.
set(VOKADIC_CALLER_CODE "0x1357" CACHE STRING
    "15-bit caller code that every SearchWords call must carry")
set(VOKADIC_SCRAMBLE_KEY "4B 1D 93 6E 25 C8 71 0F B4 5A" CACHE STRING
    "The 10 scramble key bytes, in hexadecimal, separated by spaces")

string(REPLACE " " ";" _key_bytes "${VOKADIC_SCRAMBLE_KEY}")
list(LENGTH _key_bytes _key_length)
if(NOT _key_length EQUAL 10)
  message(FATAL_ERROR "VOKADIC_SCRAMBLE_KEY must hold 10 bytes, not ${_key_length}")
endif()
set(VOKADIC_SCRAMBLE_KEY_INIT "")
foreach(_byte IN LISTS _key_bytes)
  if(NOT _byte MATCHES "^[0-9A-Fa-f][0-9A-Fa-f]?$")
    message(FATAL_ERROR "VOKADIC_SCRAMBLE_KEY: '${_byte}' is not a hex byte")
  endif()
  string(APPEND VOKADIC_SCRAMBLE_KEY_INIT "0x${_byte}, ")
endforeach()
math(EXPR _code "${VOKADIC_CALLER_CODE}")
if(_code LESS 0 OR _code GREATER 32767)
  message(FATAL_ERROR "VOKADIC_CALLER_CODE must be a 15-bit value")
endif()
