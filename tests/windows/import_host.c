/* A host as a Windows C program builds one: compiled against vokadic.h and
 * linked with the import library, so vokadic.dll is loaded at start-up and
 * SearchWords is called through the header's __stdcall declaration. Beside
 * it stands no dictionary: every request finds nothing. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "vokadic.h"

static int failures = 0;

static void Check(int ok, const char* what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  HMODULE library = GetModuleHandleA("vokadic.dll");
  Check(library != NULL, "vokadic.dll is loaded with the program");
  FARPROC byName = library ? GetProcAddress(library, "SearchWords") : NULL;
  Check(byName != NULL, "SearchWords is exported undecorated");
  Check(library == NULL || GetProcAddress(library, "SearchWords@20") == NULL,
        "no decorated export besides it");
  Check((void*)byName == (void*)&SearchWords, "the import library names the same function");

  /* A convention mismatch would unbalance the stack within a few calls. */
  for (int i = 0; i < 1000; ++i) {
    char source[32] = "apple";
    char answer[64];
    memset(answer, 'x', sizeof answer);
    const int32_t translated =
        SearchWords(source, answer, sizeof answer, VOKADIC_MODE_TRANSLATE, VOKADIC_TEST_CALLER_CODE);
    const int32_t next = SearchWords(source, answer, sizeof answer, VOKADIC_MODE_NEXT,
                                     VOKADIC_TEST_CALLER_CODE | VOKADIC_TRANSLATE_NEIGHBOUR);
    if (translated != 0 || next != 0 || strcmp(source, "apple") != 0) {
      Check(0, "an empty dictionary answers nothing and leaves the source");
      break;
    }
  }
  if (failures == 0) printf("the import library and the header agree with the DLL\n");
  return failures == 0 ? 0 : 1;
}
