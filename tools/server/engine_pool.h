// The engines and the threads that call them. An engine keeps state
// between calls (the word list and the previous browse flags) and its list
// belongs to the thread that filled it, so each engine of the pool has a
// state of its own (text::EngineStack), and each is only ever called
// from one thread, one call at a time. That thread is either one of the
// pool's own, taking jobs from a queue that every network thread submits
// to, or a network thread that holds the engine for good and runs its own
// jobs on it at once, with no hand-over to another thread and back. Either
// way a job is a whole request already read, so no call waits on a
// client, and a browse answers as on a freshly loaded engine
// (text/engine/fresh_browsing.h), so which engine takes it does not matter.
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

// One request's work: its engine calls, made on the thread of the engine
// (its holder, or an engine thread), and what is left to do with their
// answer, on the network thread of the request's connection.
class EngineJob {
 public:
  virtual ~EngineJob() = default;
  // On an engine thread. A job should catch what its calls throw: one
  // that throws past Run is counted and dropped there.
  virtual void Run(text::EngineCalls& calls) = 0;
  // After Run, on the thread that ran it: it takes the answer on to its
  // connection's thread.
  virtual void Finish() = 0;
};

class EnginePool {
 public:
  using Job = std::unique_ptr<EngineJob>;
  // One engine: the search functions of its stack of dictionaries, none
  // of them shared with another engine of the pool.
  using Engine = std::vector<text::SearchFunction>;

  // The first `held` engines are for threads of the caller's to hold
  // (Hold); each of the others gets a thread of the pool's own, which makes
  // the engine calls and nothing else: the conversions to and from GB2312,
  // the suggestions for misses and the formatting are left to the network
  // threads (server/engine_lookup.h).
  explicit EnginePool(const std::vector<Engine>& engines, size_t held = 0);
  // Runs what is queued, then ends the pool's threads.
  ~EnginePool();
  EnginePool(const EnginePool&) = delete;
  EnginePool& operator=(const EnginePool&) = delete;

  // On a thread that holds an engine, runs `job` on it at once and then
  // its Finish, both on this thread. Elsewhere, queues it for the first of
  // the pool's threads that is free; jobs are taken in the order
  // submitted. With every engine held, only their holders may submit.
  void Submit(Job job);
  // Makes the calling thread the holder of held engine `k` (below `held`)
  // until Release; each held engine has one holder for the pool's life, so
  // it is only ever called from that thread.
  void Hold(size_t k);
  void Release();
  size_t held() const { return held_; }
  // The phrase orders of the engines' dictionaries (the same folders for
  // every engine), which the answers' related phrases are put in; set
  // before the first Submit, and outlived by what they belong to.
  void set_phrase_orders(text::PhraseOrders orders) { phraseOrders_ = std::move(orders); }
  // Which dictionaries of the stack are supplements (set before serving).
  void set_supplements(const std::vector<bool>& supplements) {
    for (auto& calls : calls_) calls->set_supplements(supplements);
  }
  const text::PhraseOrders& phrase_orders() const { return phraseOrders_; }
  size_t size() const { return calls_.size(); }
  // Jobs run so far, and those that threw.
  uint64_t completed() const;
  uint64_t failed() const;

  // Whether the engines' dictionary files were damaged under them (cut
  // short or written in place), as `check` (set before serving, or by
  // Reload) tells; false without one. Any thread. check(false) must cost
  // no system call and is asked every time (it sees a file cut short under
  // a read); check(true) asks for the files' stamps, a dozen system calls
  // (9.5 us on the full dictionary), so it is asked at most once every
  // kStampInterval, by one thread, and what it found holds until a Reload.
  using DamageCheck = std::function<bool(bool stamps)>;
  static constexpr std::chrono::milliseconds kStampInterval{100};
  void set_damage_check(DamageCheck check);
  bool Damaged() const;
  // Puts `engines` (as many as the pool has, of a dictionary opened whole,
  // `supplements` as for set_supplements)
  // in the place of the engines, each between two of its jobs: a job runs
  // wholly on the old engine or wholly on the new one. `owner` keeps what
  // the new engines belong to alive while any of them is in use; the old
  // owner goes once the last of its engines has been replaced. `check`
  // becomes the damage check at once. Any thread.
  void Reload(const std::vector<Engine>& engines, const std::vector<bool>& supplements,
              std::shared_ptr<const void> owner, DamageCheck check);
  // Reloads made so far.
  uint64_t generation() const { return generation_.load(); }

 private:
  void Loop(size_t k);
  // Runs `job` on engine `k` and counts it (and a failure); false when it
  // threw.
  bool RunCounted(EngineJob* job, size_t k);
  // Engine `k`, first replaced by its reload when one is waiting; on the
  // engine's own thread only.
  text::EngineCalls* Current(size_t k);

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::atomic<uint64_t> completed_{0};
  std::atomic<uint64_t> failed_{0};
  size_t held_ = 0;
  text::PhraseOrders phraseOrders_;
  // One per engine, each used by its thread alone, with what it belongs to
  // and the reload it is of.
  std::vector<std::unique_ptr<text::EngineCalls>> calls_;
  std::vector<std::shared_ptr<const void>> owners_;
  std::vector<uint64_t> generations_;
  // The reload's engines, each taken by its engine's thread (under
  // `reloadMutex_`).
  std::mutex reloadMutex_;
  std::vector<std::unique_ptr<text::EngineCalls>> pending_;
  std::shared_ptr<const void> pendingOwner_;
  std::atomic<uint64_t> generation_{0};
  mutable std::mutex damageMutex_;
  DamageCheck damaged_;
  // Under damageMutex_: when the stamps were last asked for, and whether
  // damage was found since the last check was set.
  mutable std::chrono::steady_clock::time_point stampsAsked_{};
  mutable std::atomic<bool> found_{false};
  std::vector<std::thread> threads_;  // last: started once the rest is built
};

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_ENGINE_POOL_H_
