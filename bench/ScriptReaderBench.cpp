// The script reader on standard input: lines of growing length arrive in small pieces, as from
// a slow pipe. The time per byte should not grow with the line length (each byte is looked at
// once, however many reads a line takes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>

#include "app/Script.h"

namespace {

void BM_ScriptReaderLongLines(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  std::string line(length, 'w');
  line += '\n';
  constexpr int kLines = 16;
  constexpr std::size_t kPiece = 512;
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    std::thread writer([&] {
      for (int i = 0; i < kLines; ++i) {
        for (std::size_t at = 0; at < line.size(); at += kPiece) {
          const std::size_t n = std::min(kPiece, line.size() - at);
          if (::write(fds[1], line.data() + at, n) != static_cast<ssize_t>(n)) {
            break;
          }
        }
      }
      ::close(fds[1]);
    });
    LineReader reader(fds[0]);
    std::string got;
    int lines = 0;
    while (reader.Next(got, true) == LineReader::Status::Line) {
      ++lines;
    }
    writer.join();
    ::close(fds[0]);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kLines *
                          static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_ScriptReaderLongLines)->Arg(1024)->Arg(16 * 1024)->Arg(LineReader::kMaxLine);

}  // namespace
