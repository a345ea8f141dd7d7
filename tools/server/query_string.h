// The parameters of a URL's query ("a=1&b=two%20words"), percent-decoded,
// with "+" for a space as HTML forms send it.
#ifndef VOKADIC_TOOLS_SERVER_QUERY_STRING_H_
#define VOKADIC_TOOLS_SERVER_QUERY_STRING_H_

#include <map>
#include <string>
#include <string_view>

namespace vokadic::server {

using QueryParameters = std::map<std::string, std::string>;

// False, with `error` saying why, for a bad percent escape or a parameter
// given twice.
bool ParseQuery(std::string_view query, QueryParameters* parameters, std::string* error);

// A target split at its "?": the path and the query after it.
struct Target {
  std::string_view path;
  std::string_view query;
};
Target SplitTarget(std::string_view target);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_QUERY_STRING_H_
