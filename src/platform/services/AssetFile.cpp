/*
 * Reads a whole regular file into memory under a size limit. The type and size are checked on the
 * open descriptor, not on the path, so they describe the very file that is read, and the limit is
 * enforced again while reading in case the file grows.
 */
#include "platform/services/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// With the default limit this gives "8 MiB"; 1000 gives "1000 bytes".
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20U;
  return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                           : std::to_string(bytes) + " bytes";
}

}  // namespace

AssetRead ReadAssetFile(const std::string& path, std::vector<unsigned char>& out, std::string* why,
                        std::size_t limit) {
  out.clear();
  const auto refuse = [&](const std::string& reason) {
    if (why != nullptr) {
      *why = reason;
    }
    out.clear();
    return AssetRead::Refused;
  };
  // Without blocking: opening a FIFO for reading would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, since later calls may overwrite errno.
    const int err = errno;
    if (err == ENOENT) {
      if (why != nullptr) {
        *why = "missing";
      }
      return AssetRead::Missing;
    }
    return refuse(std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse("not a regular file");
  }
  const std::string tooLarge = "larger than " + SizeText(limit);
  if (static_cast<std::uintmax_t>(st.st_size) > limit) {
    ::close(fd);
    return refuse(tooLarge);
  }
  // The spare byte lets an unchanged file end without growing the buffer: 100 bytes fill 100 of
  // 101, and the next read returns 0.
  out.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t size = 0;
  for (;;) {
    if (size == out.size()) {
      // It grew after its size was taken.
      if (size > limit) {
        ::close(fd);
        return refuse(tooLarge);
      }
      out.resize(size + 4096);
    }
    const ssize_t n = ::read(fd, out.data() + size, out.size() - size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int err = errno;
      ::close(fd);
      return refuse(std::strerror(err));
    }
    if (n == 0) {
      break;
    }
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // The last read may have passed the limit within the spare room.
  if (size > limit) {
    return refuse(tooLarge);
  }
  out.resize(size);
  return AssetRead::Read;
}

}  // namespace engine
