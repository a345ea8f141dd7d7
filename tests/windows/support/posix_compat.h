// The one POSIX call the shared test support makes that MinGW lacks; this
// header is forced into the support sources of the Windows build.
#ifndef VOKADIC_TESTS_WINDOWS_SUPPORT_POSIX_COMPAT_H_
#define VOKADIC_TESTS_WINDOWS_SUPPORT_POSIX_COMPAT_H_

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the trailing "XXXXXX" of `pattern` and creates that folder;
// returns `pattern`, or a null pointer when no folder could be made.
char* mkdtemp(char* pattern);

#ifdef __cplusplus
}
#endif

#endif  // VOKADIC_TESTS_WINDOWS_SUPPORT_POSIX_COMPAT_H_
