#include "server/engine_pool.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace vokadic::server {
namespace {

// The engine the calling thread holds, and whose pool it is of.
thread_local const EnginePool* tHeldPool = nullptr;
thread_local size_t tHeldEngine = 0;

std::unique_ptr<text::EngineCalls> MakeCalls(const EnginePool::Engine& engine) {
  return std::make_unique<text::EngineCalls>(engine, text::EngineCalls::Browsing::kFresh);
}

}  // namespace

EnginePool::EnginePool(const std::vector<Engine>& engines, size_t held)
    : held_(std::min(held, engines.size())) {
  for (const Engine& engine : engines) calls_.push_back(MakeCalls(engine));
  owners_.resize(calls_.size());
  generations_.resize(calls_.size(), 0);
  for (size_t k = held_; k < calls_.size(); ++k) {
    threads_.emplace_back([this, k] { Loop(k); });
  }
}

EnginePool::~EnginePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

text::EngineCalls* EnginePool::Current(size_t k) {
  const uint64_t generation = generation_.load(std::memory_order_acquire);
  if (generation != generations_[k]) {
    std::unique_ptr<text::EngineCalls> old;
    std::shared_ptr<const void> oldOwner;
    {
      std::lock_guard<std::mutex> lock(reloadMutex_);
      if (k < pending_.size() && pending_[k] != nullptr) {
        old = std::exchange(calls_[k], std::move(pending_[k]));
        oldOwner = std::exchange(owners_[k], pendingOwner_);
      }
      generations_[k] = generation_.load(std::memory_order_relaxed);
    }
    // The old engine goes here, on its own thread, and its owner with the
    // last of them.
  }
  return calls_[k].get();
}

void EnginePool::set_damage_check(DamageCheck check) {
  std::lock_guard<std::mutex> lock(damageMutex_);
  damaged_ = std::move(check);
  stampsAsked_ = {};
  found_.store(false);
}

bool EnginePool::Damaged() const {
  if (found_.load(std::memory_order_relaxed)) return true;
  // Another thread is checking: what it finds, the next request sees.
  std::unique_lock<std::mutex> lock(damageMutex_, std::try_to_lock);
  if (!lock.owns_lock() || !damaged_) return false;
  const auto now = std::chrono::steady_clock::now();
  const bool stamps = now - stampsAsked_ >= kStampInterval;
  if (stamps) stampsAsked_ = now;
  if (!damaged_(stamps)) return false;
  found_.store(true, std::memory_order_relaxed);
  return true;
}

void EnginePool::Reload(const std::vector<Engine>& engines, const std::vector<bool>& supplements,
                        std::shared_ptr<const void> owner, DamageCheck check) {
  std::vector<std::unique_ptr<text::EngineCalls>> made;
  for (const Engine& engine : engines) {
    made.push_back(MakeCalls(engine));
    made.back()->set_supplements(supplements);
  }
  made.resize(calls_.size());
  {
    std::lock_guard<std::mutex> lock(reloadMutex_);
    pending_ = std::move(made);
    pendingOwner_ = std::move(owner);
    generation_.fetch_add(1, std::memory_order_release);
  }
  set_damage_check(std::move(check));
}

bool EnginePool::RunCounted(EngineJob* job, size_t k) {
  text::EngineCalls* calls = Current(k);
  bool ran = true;
  try {
    job->Run(*calls);
  } catch (const std::exception&) {
    ran = false;
  }
  completed_.fetch_add(1, std::memory_order_relaxed);
  if (!ran) failed_.fetch_add(1, std::memory_order_relaxed);
  return ran;
}

void EnginePool::Submit(Job job) {
  if (tHeldPool == this) {
    if (RunCounted(job.get(), tHeldEngine)) job->Finish();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  ready_.notify_one();
}

void EnginePool::Hold(size_t k) {
  if (k >= held_) return;
  tHeldPool = this;
  tHeldEngine = k;
}

void EnginePool::Release() {
  if (tHeldPool != this) return;
  tHeldPool = nullptr;
  tHeldEngine = 0;
}

uint64_t EnginePool::completed() const { return completed_.load(); }

uint64_t EnginePool::failed() const { return failed_.load(); }

void EnginePool::Loop(size_t k) {
  Job job;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // One job at a time: an engine that is free takes the next one at
      // once, while the others work on theirs.
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    // Each answer goes out as soon as it is ready.
    if (RunCounted(job.get(), k)) job->Finish();
    job.reset();
  }
}

}  // namespace vokadic::server
