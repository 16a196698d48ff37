#include "platform/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace vx {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

std::error_code FileDescriptor::close() noexcept {
  if (fd_ < 0) return {};
  // Linux releases the descriptor even when close fails (EINTR included):
  // closing it again could close one another thread has opened meanwhile.
  if (::close(std::exchange(fd_, -1)) != 0) return {errno, std::system_category()};
  return {};
}

int FileDescriptor::release() noexcept { return std::exchange(fd_, -1); }

std::error_code writeAll(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return {errno, std::system_category()};
    }
    // A write of nothing would be tried again for ever.
    if (written == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code readAll(int fd, std::string& bytes) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return {};
    if (got < 0) {
      if (errno == EINTR) continue;
      return {errno, std::system_category()};
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace vx
