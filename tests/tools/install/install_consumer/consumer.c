/* Links the installed library and looks its first argument up in the
 * dictionary installed beside it. Prints the GB2312 answer; exits 1 when
 * nothing was found. */
#include <stdio.h>
#include <string.h>

#include <vokadic.h>

enum { kSourceBytes = 256, kAnswerBytes = 4096 };

int main(int argc, char** argv) {
  char source[kSourceBytes] = {0};
  char answer[kAnswerBytes] = {0};
  if (argc != 2) return 2;
  strncpy(source, argv[1], sizeof source - 1);
  if (SearchWords(source, answer, (int32_t)sizeof answer, VOKADIC_MODE_TRANSLATE,
                  VOKADIC_CALLER_CODE) == 0) {
    return 1;
  }
  fputs(answer, stdout);
  return 0;
}
