/*
 * Writes a file beside its target under a hidden temporary name, then renames it over the target
 * so readers see the whole old file or the whole new one. The object owns the temporary:
 * temporary_ is non-empty exactly while an unplaced temporary may exist, and discard, which the
 * destructor and create also run, unlinks it. The usual order is create, then setMode and write,
 * then place; replace runs these steps in that order and stops at the first error. targetNameOf
 * recognises leftover temporaries by their name form.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace vx {
namespace {

constexpr std::string_view kTemporaryInfix = ".tmp";
constexpr std::string_view kUniqueLetters = "XXXXXX";  // mkostemp's

std::error_code lastError() { return {errno, std::system_category()}; }

// The temporary's path for `target`: ".NAME.tmpXXXXXX" in the target's folder.
std::string temporaryPathFor(const std::string& target) {
  // Example: "out/site/index.html" gives nameStart 9 and "out/site/.index.html.tmpXXXXXX"; a bare
  // "a" has no slash and gives ".a.tmpXXXXXX".
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string path = target.substr(0, nameStart);
  path += '.';
  path.append(target, nameStart, std::string::npos);
  path += kTemporaryInfix;
  path += kUniqueLetters;
  return path;
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

// The moved-from object is left with an empty temporary_, so its destructor unlinks nothing.
AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : file_(std::move(other.file_)),
      temporary_(std::exchange(other.temporary_, {})),
      target_(std::exchange(other.target_, {})) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    // This object's own unplaced temporary is removed before it takes over the other's; the
    // self-check keeps self-assignment from deleting the file being kept.
    discard();
    file_ = std::move(other.file_);
    temporary_ = std::exchange(other.temporary_, {});
    target_ = std::exchange(other.target_, {});
  }
  return *this;
}

std::error_code AtomicFile::create(const std::string& target) {
  // Any earlier temporary that was not placed is removed first, so one object never leaves two
  // temporaries behind.
  discard();
  std::string temporary = temporaryPathFor(target);
  // mkostemp replaces the six X's inside the string's buffer, so temporary_ keeps the real name.
  // O_CLOEXEC keeps the descriptor out of child processes.
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!file.isOpen()) return lastError();
  file_ = std::move(file);
  temporary_ = std::move(temporary);
  target_ = target;
  return {};
}

std::error_code AtomicFile::write(std::string_view bytes) noexcept {
  if (!file_.isOpen()) return std::make_error_code(std::errc::bad_file_descriptor);
  return writeAll(file_.get(), bytes);
}

std::error_code AtomicFile::setMode(mode_t mode) noexcept {
  if (!file_.isOpen()) return std::make_error_code(std::errc::bad_file_descriptor);
  return ::fchmod(file_.get(), mode) == 0 ? std::error_code() : lastError();
}

std::error_code AtomicFile::close(bool sync) noexcept {
  // Closing an already closed file succeeds, so place() still works after close(false).
  if (!file_.isOpen()) return {};
  std::error_code error;
  if (sync && ::fsync(file_.get()) != 0) error = lastError();
  // The descriptor is closed even when fsync failed, but the fsync error is the one reported.
  if (const std::error_code closed = file_.close(); !error) error = closed;
  return error;
}

std::error_code AtomicFile::place() noexcept {
  // Nothing is left to place after an earlier place or discard, or before any create.
  if (temporary_.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  std::error_code error = close(true);
  // Both paths are in the same folder, so rename replaces the target in one step.
  if (!error && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = lastError();
  if (error) {
    discard();
  } else {
    // After the rename the temporary's name is gone, so clearing it stops discard from unlinking
    // that path later.
    temporary_.clear();
  }
  return error;
}

void AtomicFile::discard() noexcept {
  file_.close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::error_code AtomicFile::replace(const std::string& target, std::string_view bytes, mode_t mode) {
  AtomicFile file;
  std::error_code error = file.create(target);
  if (!error) error = file.setMode(mode);
  if (!error) error = file.write(bytes);
  if (!error) error = file.place();
  return error;
}

std::optional<std::string_view> AtomicFile::targetNameOf(std::string_view fileName) noexcept {
  const std::size_t unique = kUniqueLetters.size();
  // The shortest accepted name is 12 characters: a dot, ".tmp", six unique letters, and at least
  // one character of the target name.
  if (fileName.size() < 1 + kTemporaryInfix.size() + unique + 1 || fileName.front() != '.') return std::nullopt;
  const std::string_view letters = fileName.substr(fileName.size() - unique);
  if (!std::all_of(letters.begin(), letters.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) {
    return std::nullopt;
  }
  // Example: ".a.tmpAb12Cd" has the letters "Ab12Cd"; the rest is "a.tmp", which drops ".tmp" to
  // give "a".
  std::string_view rest = fileName.substr(1, fileName.size() - 1 - unique);
  if (!rest.ends_with(kTemporaryInfix)) return std::nullopt;
  rest.remove_suffix(kTemporaryInfix.size());
  if (rest.empty()) return std::nullopt;
  return rest;
}

mode_t fileCreationMask() {
  // umask() reads the mask only by setting it, which would let a thread that
  // makes a file meanwhile (a site build writes pages on several threads)
  // make it with no mask at all; the kernel also shows it in
  // /proc/self/status, which changes nothing.
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      // Example: "Umask:\t0022" is parsed as octal from just past the colon; strtoul skips the tab
      // and gives 18.
      if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    // This fallback is used when the status file is unreadable or has no Umask line; the old mask
    // is put back right away.
    const mode_t previous = ::umask(0);
    ::umask(previous);
    return previous;
  }();
  return mask;
}

}  // namespace vx
