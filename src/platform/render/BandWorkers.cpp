/*
 * Hands out numbered bands through an atomic counter, so whichever thread is free takes the next
 * one. Run publishes the job under the mutex and raises the generation to wake the helpers, draws
 * bands itself, then waits until every helper has reported back. One job runs at a time, as its
 * fields are shared.
 */
#include "platform/render/BandWorkers.h"

namespace engine {

BandWorkers::BandWorkers(int helpers) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  helpers = 0;  // a browser build without thread support draws on the calling thread alone
#endif
  threads_.reserve(static_cast<std::size_t>(helpers > 0 ? helpers : 0));
  for (int i = 0; i < helpers; ++i) {
    threads_.emplace_back([this] { Loop(); });
  }
}

BandWorkers::~BandWorkers() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) {
    t.join();
  }
}

void BandWorkers::TakeBands() {
  for (int b = next_.fetch_add(1); b < bands_; b = next_.fetch_add(1)) {
    job_(context_, b);
  }
}

void BandWorkers::Run(int bands, Job job, void* context) {
  if (threads_.empty() || bands <= 1) {
    for (int b = 0; b < bands; ++b) {
      job(context, b);
    }
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    job_ = job;
    context_ = context;
    bands_ = bands;
    next_.store(0);
    // Counts every helper, even one that wakes too late to get a band, so none still reads these
    // fields when the next Run replaces them.
    busy_ = static_cast<int>(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
  TakeBands();
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
}

void BandWorkers::Loop() {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) {
        return;
      }
      seen = generation_;
    }
    TakeBands();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
    }
    done_.notify_one();
  }
}

}  // namespace engine
