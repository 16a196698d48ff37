#pragma once
// A file put in place whole or not at all: its bytes are written into a
// temporary file ".NAME.tmpXXXXXX" beside the target (the same folder, so the
// same file system), flushed to the disk, and the temporary renamed over the
// target. A reader of the target finds the old file or the new one, never a
// part of either, even after a crash. The temporary is removed on any
// failure, and when the object ends without having put the file in place.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/FileDescriptor.h"

namespace vx {

class AtomicFile {
 public:
  AtomicFile() noexcept = default;
  ~AtomicFile();  // removes the temporary of a file not put in place
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Makes the temporary file (mode 0600 until setMode) beside `target`, which
  // is taken as the path to rename over: a symbolic link there is replaced,
  // not followed. Its error when it cannot be made.
  std::error_code create(const std::string& target);

  // The temporary file's descriptor, while it is open; -1 otherwise.
  int fd() const noexcept { return file_.get(); }
  const std::string& temporaryPath() const noexcept { return temporary_; }
  const std::string& target() const noexcept { return target_; }

  // Writes all of `bytes` at the end of what is written.
  std::error_code write(std::string_view bytes) noexcept;
  // Gives the file the permission bits `mode`.
  std::error_code setMode(mode_t mode) noexcept;
  // Closes the temporary file, flushed to the disk first when `sync` (a
  // caller that syncs many files at once passes false). It stays for place().
  std::error_code close(bool sync) noexcept;
  // Renames the temporary over the target, closing it first (flushed) if it
  // is still open. On failure the temporary is removed; nothing is left to do
  // either way.
  std::error_code place() noexcept;
  // Removes the temporary file; the target stays as it was.
  void discard() noexcept;

  // Writes `bytes` as the file `target` with the permission bits `mode`,
  // whole or not at all.
  static std::error_code replace(const std::string& target, std::string_view bytes, mode_t mode);

  // The name of the target that a temporary file named `fileName` was made
  // for (".NAME.tmpXXXXXX": NAME); none when `fileName` is not of that form.
  static std::optional<std::string_view> targetNameOf(std::string_view fileName) noexcept;

 private:
  FileDescriptor file_;
  std::string temporary_;  // empty when there is none (none made, or placed, or removed)
  std::string target_;
};

// The process's file creation mask (a new file gets 0666 less it, a new
// folder 0777 less it). Read without changing it, so that another thread that
// makes a file meanwhile is not left without one.
mode_t fileCreationMask();

}  // namespace vx
