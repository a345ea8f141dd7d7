#include "text/engine/dictionary_names.h"

#include <algorithm>
#include <filesystem>

namespace vokadic::text {
namespace {

constexpr char kUnnamed[] = "vokadic";
constexpr unsigned char kFirstPrintable = 0x21;  // after the space

std::string NameOf(const std::string& folder) {
  std::filesystem::path path(folder);
  if (!path.has_filename()) path = path.parent_path();  // a trailing slash
  std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return kUnnamed;
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < kFirstPrintable || c == '"' || c == '\'' || c == '\\') c = '_';
  }
  return name;
}

}  // namespace

std::vector<std::string> DictionaryNames(const std::vector<std::string>& folders) {
  std::vector<std::string> names;
  for (const std::string& folder : folders) {
    const std::string base = NameOf(folder);
    std::string name = base;
    for (int n = 2; std::find(names.begin(), names.end(), name) != names.end(); ++n) {
      name = base + "-" + std::to_string(n);
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace vokadic::text
