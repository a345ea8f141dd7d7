#include "host/batch_run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <future>
#include <string>
#include <unordered_map>
#include <utility>

#include "text/engine/host_system.h"
#include "text/output/report.h"
#include "text/suggest/suggestion_cache.h"
#include "host/line_reader.h"
#include "host/ranking_pool.h"
#include "output/tool_output.h"

namespace vokadic::host {
namespace {

using text::Reply;
using text::Session;

// Ends each answer in batch text mode: a line holding a form feed, which
// no answer holds (control characters are shown as U+FFFD).
constexpr char kBatchSeparator[] = "\f\n";
// Batch answers going to a file or a pipe are written this much at a time.
constexpr size_t kOutputBufferBytes = 64 * 1024;
// Answers held behind one still being ranked, at most: past that the
// main thread waits (and ranks) rather than run further ahead.
constexpr size_t kMostHeldAnswers = 64;
// Rankings of the batch remembered by the key ranked, at most; then
// forgotten all at once (the session's suggestion cache still has them).
constexpr size_t kMostRemembered = text::kCachedMisses;

struct Held {
  size_t number = 0;  // the line's
  Reply reply;
  // Set when its suggestions come from a ranking on a worker.
  std::shared_future<Suggestions> ranked;
};

// The answers of a batch, written strictly in the order of their lines.
class OrderedAnswers {
 public:
  OrderedAnswers(Session* session, const BatchSetup& setup)
      : session_(session), setup_(setup), pool_(setup.rankingWorkers) {}

  // Takes the answer of line `number`, its suggestions still to add;
  // `linesWaiting`: further input is already read.
  void Add(size_t number, Reply reply, bool linesWaiting);
  // Writes every answer held, waiting for their suggestions, then
  // flushes the output.
  void WriteAll();
  // False once the output failed: the rest of the input is left.
  bool whole() const { return whole_; }
  BatchOutcome outcome() const { return outcome_; }

 private:
  void WriteFront();
  void Write(Held* held);
  void Flush() { whole_ = whole_ && output::StreamIsWhole(stdout); }

  Session* session_;
  const BatchSetup setup_;
  RankingPool pool_;
  std::deque<Held> held_;
  // Rankings made on workers, by the key ranked (SuggestionKey): a
  // repeated miss shares its first ranking, finished or not, and the main thread spends no
  // time on the suggestion cache (the workers look there first).
  std::unordered_map<std::string, std::shared_future<Suggestions>> ranked_;
  bool whole_ = true;
  BatchOutcome outcome_;
};

void OrderedAnswers::Add(size_t number, Reply reply, bool linesWaiting) {
  Held held{number, std::move(reply), {}};
  Reply& r = held.reply;
  if (text::WantsSuggestions(r)) {
    std::string key = text::SuggestionKey(r);
    const auto known = ranked_.find(key);
    if (known != ranked_.end()) {
      held.ranked = known->second;
    } else if (linesWaiting && pool_.workers() > 0) {
      const bool first = !pool_.started();
      held.ranked = pool_.Submit([session = session_, miss = r]() mutable {
        session->Suggest(&miss);
        return std::move(miss.suggestions);
      });
      // The index is read here while the workers start: a thread that has
      // been running reads it sooner than a new one, and every ranking
      // waits for it.
      if (first) session_->ReadHeadwords();
      if (ranked_.size() == kMostRemembered) ranked_.clear();
      ranked_.emplace(std::move(key), held.ranked);
    } else {
      session_->Suggest(&r);
    }
  }
  held_.push_back(std::move(held));
  const auto ready = [](const Held& h) {
    return !h.ranked.valid() ||
           h.ranked.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  while (whole_ && !held_.empty() && (ready(held_.front()) || held_.size() > kMostHeldAnswers)) {
    WriteFront();
  }
}

void OrderedAnswers::WriteAll() {
  while (whole_ && !held_.empty()) WriteFront();
  Flush();
}

void OrderedAnswers::WriteFront() {
  Held& front = held_.front();
  if (front.ranked.valid()) {
    // Waiting, the main thread ranks what no worker has taken yet.
    while (front.ranked.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      if (!pool_.RunQueued()) front.ranked.wait();
    }
    front.reply.suggestions = front.ranked.get();
  }
  Write(&front);
  held_.pop_front();
}

void OrderedAnswers::Write(Held* held) {
  const Reply& reply = held->reply;
  outcome_.anyFound = outcome_.anyFound || reply.found;
  if (!reply.error.empty()) {
    outcome_.anyTrouble = true;
    // The answers before it come first, as they would on a terminal.
    Flush();
    std::fprintf(stderr, "vokadic: line %zu: %s\n", held->number, reply.error.c_str());
  }
  const std::string out =
      setup_.json ? text::JsonReport(reply) + "\n" : text::TextReport(reply);
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (!setup_.json) std::fwrite(kBatchSeparator, 1, sizeof kBatchSeparator - 1, stdout);
  // Once nothing reaches the output, the rest of the input is left.
  whole_ = whole_ && std::ferror(stdout) == 0;
}

}  // namespace

BatchOutcome RunBatch(Session* session, const BatchSetup& setup) {
  OrderedAnswers answers(session, setup);
  LineReader input(STDIN_FILENO, [&answers] { answers.WriteAll(); });
  // A terminal keeps its line buffering; anything else takes big writes.
  static char outputBuffer[kOutputBufferBytes];
  if (!text::StdoutIsTerminal()) {
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  }
  std::string line;
  size_t number = 0;
  for (LineStatus status; answers.whole() && (status = input.Next(&line)) != LineStatus::kEnd;) {
    ++number;
    Reply reply;
    if (status == LineStatus::kTooLong) {
      reply.mode = setup.mode;
      reply.options = setup.options;
      reply.error = "the line is longer than " + std::to_string(kMaxLineBytes) +
                    " bytes; it was skipped unread";
    } else {
      reply = session->Answer(setup.mode, setup.options, TrimSpaces(line));
    }
    answers.Add(number, std::move(reply), input.HasBuffered());
    if (setup.releasePages && number % kLinesBetweenReleases == 0) setup.releasePages();
  }
  // The input ended (its last read wrote everything out) or the output failed.
  return answers.outcome();
}

}  // namespace vokadic::host
