// The web page's files (tools/server/web), built into the program so that
// it serves them from wherever it is installed.
#ifndef VOKADIC_TOOLS_SERVER_WEB_ASSETS_H_
#define VOKADIC_TOOLS_SERVER_WEB_ASSETS_H_

#include <string_view>

namespace vokadic::server {

struct WebAsset {
  std::string_view path;         // as requested: "/index.html"
  std::string_view contentType;  // with its charset
  std::string_view content;
};

// The asset served at `path` ("/" is "/index.html"), or nullptr.
const WebAsset* FindWebAsset(std::string_view path);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_WEB_ASSETS_H_
