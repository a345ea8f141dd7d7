#include "server/engine_pool.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace vokadic::server {
namespace {

// The slot the calling thread holds, and whose pool it is of.
thread_local const EnginePool* tHeldPool = nullptr;
thread_local size_t tHeldEngine = 0;

}  // namespace

EngineSet::EngineSet(const std::vector<Engine>& engines, const std::vector<bool>& supplements,
                     text::PhraseOrders orders, DamageCheck check, uint64_t load)
    : orders_(std::move(orders)), damaged_(std::move(check)), load_(load) {
  for (const Engine& engine : engines) {
    calls_.push_back(std::make_unique<text::EngineCalls>(engine, text::EngineCalls::Browsing::kFresh));
    calls_.back()->set_supplements(supplements);
  }
}

bool EngineSet::Damaged() const {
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

EnginePool::EnginePool(size_t slots, size_t held) : slots_(slots), held_(std::min(held, slots)) {
  for (size_t k = held_; k < slots_; ++k) {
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

bool EnginePool::RunCounted(EngineJob* job, size_t k) {
  bool ran = true;
  try {
    job->Run(job->engines().at(k));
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
