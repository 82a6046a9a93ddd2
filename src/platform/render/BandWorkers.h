#pragma once
// A few helper threads that draw bands of the frame together with the calling thread. Run
// returns once every band is drawn; between frames the helpers sleep.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandWorkers {
 public:
  using Job = void (*)(void* context, int band);
  // `helpers` threads besides the caller (0: the caller draws every band alone).
  explicit BandWorkers(int helpers);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  [[nodiscard]] int helpers() const { return static_cast<int>(threads_.size()); }
  // Calls job(context, b) once for every band b in [0, bands), spread over the threads.
  void Run(int bands, Job job, void* context);

 private:
  void Loop();
  void TakeBands();

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::uint64_t generation_ = 0;
  int busy_ = 0;
  bool stopping_ = false;
  Job job_ = nullptr;
  void* context_ = nullptr;
  int bands_ = 0;
  std::atomic<int> next_{0};
};

}  // namespace engine
