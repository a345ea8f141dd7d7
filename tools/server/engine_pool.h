// The engines and the threads that call them. An engine keeps state
// between calls (the word list and the previous browse flags) and its list
// belongs to the thread that filled it, so each engine of a set has a
// state of its own (text::EngineStack), and engine k of every set is only
// ever called from the pool's thread k, one call at a time. That thread is
// either one of the pool's own, taking jobs from a queue that every
// network thread submits to, or a network thread that holds slot k for
// good and runs its own jobs there at once, with no hand-over to another
// thread and back. Either way a job is a whole request already read, so no
// call waits on a client, and a browse answers as on a freshly loaded
// engine (text/engine/fresh_browsing.h), so which engine takes it does not
// matter.
//
// A job names the set of engines it runs on (EngineSet: one load of the
// dictionary), so that every job of one answer runs on the same load while
// a reload puts another in place for the answers begun after it.
#ifndef VOKADIC_TOOLS_SERVER_ENGINE_POOL_H_
#define VOKADIC_TOOLS_SERVER_ENGINE_POOL_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "text/engine/request.h"

namespace vokadic::server {

// The engines of one load of the dictionary, one for each slot of a pool,
// and what their answers are finished with: the phrase orders of their
// dictionaries and the check of their files.
class EngineSet {
 public:
  // One engine: the search functions of its stack of dictionaries, none
  // of them shared with another engine.
  using Engine = std::vector<text::SearchFunction>;
  // Whether the engines' dictionary files were damaged under them (cut
  // short or written in place). check(false) must cost no system call and
  // is asked every time (it sees a file cut short under a read);
  // check(true) asks for the files' stamps, a dozen system calls (9.5 us
  // on the full dictionary), so it is asked at most once every
  // kStampInterval, by one thread, and what it found holds for the set's
  // life.
  using DamageCheck = std::function<bool(bool stamps)>;
  static constexpr std::chrono::milliseconds kStampInterval{100};

  // `supplements` says which dictionaries of the stacks are supplements;
  // `orders` (outlived by what they belong to) are the dictionaries'
  // phrase orders, which the answers' related phrases are put in; `load`
  // numbers the loads of the dictionary, 0 the first.
  explicit EngineSet(const std::vector<Engine>& engines, const std::vector<bool>& supplements = {},
                     text::PhraseOrders orders = {}, DamageCheck check = {}, uint64_t load = 0);
  EngineSet(const EngineSet&) = delete;
  EngineSet& operator=(const EngineSet&) = delete;

  size_t size() const { return calls_.size(); }
  // Engine `k`: only ever called from the pool's thread `k`.
  text::EngineCalls& at(size_t k) const { return *calls_[k]; }
  const text::PhraseOrders& phrase_orders() const { return orders_; }
  uint64_t load() const { return load_; }
  // As `check` tells; false without one. Any thread.
  bool Damaged() const;

 private:
  std::vector<std::unique_ptr<text::EngineCalls>> calls_;
  text::PhraseOrders orders_;
  DamageCheck damaged_;
  uint64_t load_;
  // Under damageMutex_: when the stamps were last asked for; `found_`:
  // whether damage was found.
  mutable std::mutex damageMutex_;
  mutable std::chrono::steady_clock::time_point stampsAsked_{};
  mutable std::atomic<bool> found_{false};
};

// One request's work: its engine calls, made on the thread of the engine
// (its holder, or an engine thread), and what is left to do with their
// answer, on the network thread of the request's connection.
class EngineJob {
 public:
  // `engines`, the set the job runs on, outlives it.
  explicit EngineJob(const EngineSet* engines) : engines_(engines) {}
  virtual ~EngineJob() = default;
  const EngineSet& engines() const { return *engines_; }
  // On an engine thread. A job should catch what its calls throw: one
  // that throws past Run is counted and dropped there.
  virtual void Run(text::EngineCalls& calls) = 0;
  // After Run, on the thread that ran it: it takes the answer on to its
  // connection's thread.
  virtual void Finish() = 0;

 private:
  const EngineSet* engines_;
};

class EnginePool {
 public:
  using Job = std::unique_ptr<EngineJob>;

  // `slots` engines of every set; the first `held` are for threads of the
  // caller's to hold (Hold); each of the others gets a thread of the
  // pool's own, which makes the engine calls and nothing else: the
  // conversions to and from GB2312, the suggestions for misses and the
  // formatting are left to the network threads (server/engine_lookup.h).
  explicit EnginePool(size_t slots, size_t held = 0);
  // Runs what is queued, then ends the pool's threads.
  ~EnginePool();
  EnginePool(const EnginePool&) = delete;
  EnginePool& operator=(const EnginePool&) = delete;

  // On a thread that holds slot k, runs `job` on engine k of its set at
  // once and then its Finish, both on this thread. Elsewhere, queues it
  // for the first of the pool's threads that is free; jobs are taken in
  // the order submitted. With every slot held, only their holders may
  // submit. The job's set has an engine for every slot.
  void Submit(Job job);
  // Makes the calling thread the holder of held slot `k` (below `held`)
  // until Release; each held slot has one holder for the pool's life, so
  // its engines are only ever called from that thread.
  void Hold(size_t k);
  void Release();
  size_t held() const { return held_; }
  size_t size() const { return slots_; }
  // Jobs run so far, and those that threw.
  uint64_t completed() const;
  uint64_t failed() const;

 private:
  void Loop(size_t k);
  // Runs `job` on engine `k` of its set and counts it (and a failure);
  // false when it threw.
  bool RunCounted(EngineJob* job, size_t k);

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::atomic<uint64_t> completed_{0};
  std::atomic<uint64_t> failed_{0};
  size_t slots_ = 0;
  size_t held_ = 0;
  std::vector<std::thread> threads_;  // last: started once the rest is built
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_ENGINE_POOL_H_
