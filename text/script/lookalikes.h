// The two punctuation marks that GB2312 holds in look-alike forms: its
// A1A4 is U+30FB (katakana middle dot) and A1AA is U+2015 (horizontal bar)
// in iconv's table, where GB18030 reads them as U+00B7 '·' and U+2014 '—',
// the marks Chinese text uses (names, dashes). A query may use either.
#ifndef VOKADIC_TOOLS_FRONTEND_LOOKALIKES_H_
#define VOKADIC_TOOLS_FRONTEND_LOOKALIKES_H_

#include <string>
#include <string_view>

namespace vokadic::text {

// '·' and '—' to the forms that encode as A1A4 and A1AA.
std::string ToGb2312Forms(std::string_view utf8);
// A1A4's and A1AA's decoded forms back to '·' and '—'.
std::string FromGb2312Forms(std::string_view utf8);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_LOOKALIKES_H_
