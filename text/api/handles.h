// What the C interface's opaque handles hold (include/vokadic/text.h).
#ifndef VOKADIC_TEXT_API_HANDLES_H_
#define VOKADIC_TEXT_API_HANDLES_H_

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "text/api/answer_parts.h"
#include "text/engine/open_dictionaries.h"
#include "text/engine/request.h"
#include "text/headwords/headword_index.h"

struct vokadic_text_error {
  int status = 0;
  std::string detail;
};

// One stack of engines and the session over it, behind one lock: the
// engines keep the state of their last browse, so no two calls on a
// handle may overlap.
struct vokadic_text_dictionary {
  std::mutex lock;
  vokadic::text::OpenedDictionaries opened;
  std::unique_ptr<vokadic::text::LazyHeadwordIndex> headwords;
  std::unique_ptr<vokadic::text::Session> session;
  std::vector<std::string> folders;
};

struct vokadic_text_answer {
  vokadic::text::Reply reply;
  vokadic::text::AnswerParts parts;
  std::string report;
  std::string json;
};

struct vokadic_text_list {
  std::vector<std::string> items;
  std::string json;
};

#endif  // VOKADIC_TEXT_API_HANDLES_H_
