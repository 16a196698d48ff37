#include "cli/CliSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace vx::cli {
namespace {

std::string systemReason(int error) { return std::strerror(error); }

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const noexcept { return fd_; }
  // Closes now and reports whether the close succeeded (it can report a late write error).
  bool close() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

bool readUtf8File(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    error = "cannot read " + quoted(path) + ": " + systemReason(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    error = "cannot read " + quoted(path) + ": " + systemReason(errno);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "cannot read " + quoted(path) + ": " + systemReason(EISDIR);
    return false;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = "cannot read " + quoted(path) + ": " + systemReason(errno);
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  const auto bad = utf8::find_invalid(bytes.begin(), bytes.end());
  if (bad != bytes.end()) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(*bad)));
    error = quoted(path) + " is not valid UTF-8: bad byte " + hex + " at byte offset " +
            std::to_string(bad - bytes.begin());
    return false;
  }
  return true;
}

bool writeFileWhole(const std::string& path, std::string_view text, std::string& error) {
  const std::filesystem::path target(path);
  std::filesystem::path directory = target.parent_path();
  if (directory.empty()) directory = ".";
  std::string temporary = (directory / ("." + target.filename().string() + ".tmpXXXXXX")).string();

  FileDescriptor file(::mkstemp(temporary.data()));
  if (file.get() < 0) {
    error = "cannot write " + quoted(path) + ": " + systemReason(errno);
    return false;
  }
  // mkstemp makes the file private; give it the mode an ordinary create would,
  // or keep the mode of the file it replaces.
  mode_t mode = 0;
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const bool complete = ::fchmod(file.get(), mode) == 0 && writeAll(file.get(), text) &&
                        ::fsync(file.get()) == 0 && file.close();
  if (!complete || ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write " + quoted(path) + ": " + systemReason(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool writeOutput(const std::string& path, std::string_view text, std::string& error) {
  if (!path.empty()) return writeFileWhole(path, text, error);
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout.flush();
  if (!std::cout) {
    error = "cannot write to standard output";
    return false;
  }
  return true;
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(out));
  return out;
}

std::string toUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    utf8::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
  }
  return out;
}

std::string formatStatus(HRESULT status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(status)));
  return text;
}

TextLocation locate(std::u16string_view text, std::size_t offset) {
  TextLocation where;
  const std::size_t end = offset < text.size() ? offset : text.size();
  for (std::size_t i = 0; i < end; ++i) {
    const char16_t c = text[i];
    if (c == u'\n') {
      ++where.line;
      where.column = 1;
    } else if (c < 0xDC00 || c > 0xDFFF || i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF) {
      ++where.column;  // the low half of a surrogate pair does not count again
    }
  }
  return where;
}

void reportError(std::string_view message) { std::cerr << "vxsp: " << message << '\n'; }

int usageError(std::string_view message) {
  reportError(message);
  return kExitUsage;
}

bool readModelFile(const std::string& path, std::u16string& text, std::string& error) {
  std::string bytes;
  if (!readUtf8File(path, bytes, error)) return false;
  std::string_view content = bytes;
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  text = toUtf16(content);
  return true;
}

nlohmann::ordered_json readStopJson(std::u16string_view text, std::size_t position) {
  const TextLocation where = locate(text, position);
  return {{"position", position}, {"line", where.line}, {"column", where.column}};
}

std::string jsonLine(const nlohmann::ordered_json& object) {
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string textReadFailure(const std::string& path, std::u16string_view text, std::string_view what,
                            HRESULT status, std::size_t position) {
  const TextLocation where = locate(text, position);
  return path + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": reading " +
         std::string(what) + " failed with status " + formatStatus(status) + " at offset " + std::to_string(position);
}

std::string modelReadFailure(const std::string& path, std::u16string_view text, HRESULT status,
                             std::size_t position) {
  return textReadFailure(path, text, "the model", status, position);
}

}  // namespace vx::cli
