#pragma once
// The owner of an open file descriptor, and reading or writing bytes through
// one whole. Every descriptor vxsp opens for a file of its own is held by one
// of these, so it is closed exactly once, on every path out.
#include <string>
#include <string_view>
#include <system_error>

namespace vx {

class FileDescriptor {
 public:
  FileDescriptor() noexcept = default;
  // Takes `fd` (a negative one: none).
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  // Closes the descriptor; a failing close is not reported here (call close()
  // where it matters, e.g. after writing a file).
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const noexcept { return fd_; }
  bool isOpen() const noexcept { return fd_ >= 0; }
  // Closes the descriptor now and answers the close's error (none when it
  // closed, or was not open). The descriptor is released either way, as the
  // system does not let a failed close be tried again.
  std::error_code close() noexcept;
  // Gives the descriptor up without closing it.
  int release() noexcept;

 private:
  int fd_ = -1;
};

// Writes all of `bytes` to `fd`, going on after partial writes and after
// interruptions by a signal. The error of the write that failed, if one did.
std::error_code writeAll(int fd, std::string_view bytes) noexcept;

// Reads `fd` to its end, appending what it reads to `bytes` and going on
// after interruptions by a signal. The error of the read that failed, if one
// did; `bytes` then holds what was read before it.
std::error_code readAll(int fd, std::string& bytes);

}  // namespace vx
