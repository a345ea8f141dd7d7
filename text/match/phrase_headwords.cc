#include "text/match/phrase_headwords.h"

#include <filesystem>

#include "data_files/problems.h"
#include "data_files/table_groups.h"
#include "store/format.h"
#include "text/headwords/cache_file.h"
#include "text/headwords/headword_tables.h"
#include "writer/table_layout.h"

namespace vokadic::match {

bool ReadPhraseHeadwords(const std::vector<std::string>& folders, std::vector<std::string>* phrases,
                         std::string* error) {
  const writer::TableShape shape = writer::kPlainEnglishShape;
  for (const std::string& folder : folders) {
    std::string file, identity;
    const std::string path = (std::filesystem::path(folder) / kPhraseTableFile).string();
    if (!text::ReadFileAndIdentity(path, &file, &identity, error)) return false;
    data_files::TableGroups groups;
    data_files::Problems problems;
    if (!data_files::ReadTableGroups(file, static_cast<int64_t>(file.size()), shape, kPhraseTableFile, &groups,
                                &problems)) {
      *error = problems.all().empty() ? std::string(kPhraseTableFile) + " cannot be read"
                                      : data_files::FormatProblem(problems.all().front());
      return false;
    }
    // ReadTableGroups has checked that every group lies inside the body.
    const std::string_view body = std::string_view(file).substr(kGroupTableBytes);
    for (int32_t group = 1; group <= shape.groupsUsed; ++group) {
      const auto width = static_cast<size_t>(groups.Width(group));
      const auto start = static_cast<size_t>(groups.Start(group));
      for (int64_t k = 0; k < groups.Count(group); ++k) {
        const std::string_view entry = body.substr(start + static_cast<size_t>(k) * width, width);
        // Phrases are English, but a damaged table is shown as the host
        // shows GB2312 it cannot read.
        std::string text;
        text::AppendGb2312(entry, &text);
        phrases->push_back(std::move(text));
      }
    }
  }
  return true;
}

const text::HeadwordIndex* LazyPhraseIndex::Get(std::string* error) {
  std::call_once(once_, [this] {
    std::vector<std::string> phrases;
    loaded_ = ReadPhraseHeadwords(folders_, &phrases, &error_);
    if (loaded_) index_.Assign(std::move(phrases));
  });
  if (!loaded_) {
    *error = error_;
    return nullptr;
  }
  return &index_;
}

}  // namespace vokadic::match
