/*
 * Checks that an AdEvent copes with handlers that change its handler list while it is being
 * invoked. Each such invocation runs on a worker thread under a five-second limit, so a deadlocked
 * handler fails the run. The handlers log to a vector that the test reads after the worker is
 * joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Ads.h"

namespace {

// Runs `body` on its own thread; a body that never returns (a deadlock) fails the whole run
// rather than hanging it.
template <class Body>
void FinishesWithinSeconds(Body body, int seconds) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    body();
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!done) {
    ADD_FAILURE() << "the event did not return: a handler deadlocked";
    // A stuck worker cannot be joined, and destroying a joinable std::thread calls std::terminate,
    // so the process ends here without running destructors.
    std::_Exit(1);
  }
  worker.join();
}

TEST(AdEventTest, HandlersMayAddAndClearHandlersWhileTheEventRuns) {
  engine::AdEvent<std::string> event;
  std::vector<std::string> calls;
  event += [&](const std::string& m) {
    calls.push_back("first " + m);
    event += [&](const std::string& later) { calls.push_back("added " + later); };
  };
  event += [&](const std::string& m) { calls.push_back("second " + m); };
  FinishesWithinSeconds([&] { event.Invoke("a"); }, 5);
  // The list as it stood when the event began.
  EXPECT_EQ(calls, (std::vector<std::string>{"first a", "second a"}));
  // Two handlers from the test plus the one the first handler added.
  EXPECT_EQ(event.size(), 3U);

  calls.clear();
  engine::AdEvent<std::string> clearing;
  clearing += [&](const std::string& m) {
    calls.push_back("clearing " + m);
    clearing.Clear();
  };
  clearing += [&](const std::string& m) { calls.push_back("after " + m); };
  FinishesWithinSeconds([&] { clearing.Invoke("b"); }, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"clearing b", "after b"}));
  EXPECT_EQ(clearing.size(), 0U);
  clearing.Invoke("c");
  EXPECT_EQ(calls.size(), 2U);
}

}  // namespace
