#include "cli/PageFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "cli/CliSupport.h"
#include "host/LargePageAllocator.h"
#include "host/PageLoader.h"
#include "platform/CodePage.h"

namespace vx::cli {
namespace {

// What the tree, its edits and the generated texts of a page take in small
// blocks, at most, for each byte of the page: a 4 MB page full of controls
// peaked at 22 times its size.
constexpr std::size_t kHeapBytesPerPageByte = 32;

std::string cannotRead(const std::string& path, int error) {
  return "cannot read " + quotedPath(path) + ": " + std::strerror(error);
}

// A read-only mapping of a whole file.
class MappedFileBytes final : public PageBytes {
 public:
  MappedFileBytes(void* data, std::size_t size) noexcept : data_(data), size_(size) {}
  ~MappedFileBytes() override { ::munmap(data_, size_); }
  MappedFileBytes(const MappedFileBytes&) = delete;
  MappedFileBytes& operator=(const MappedFileBytes&) = delete;
  std::string_view bytes() const noexcept override { return {static_cast<const char*>(data_), size_}; }

 private:
  void* data_;
  std::size_t size_;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

void addEncodingOption(CLI::App& command, PageOptions& options) {
  command.add_option("--encoding", options.encodingLabel,
                     "Read the page in this encoding (a label of the WHATWG Encoding Standard: utf-8, "
                     "windows-1252, shift_jis, euc-kr, gbk, big5, utf-16le ...); a byte order mark still wins");
}

void addCodePageOption(CLI::App& command, std::optional<unsigned>& codePage) {
  command.add_option("--code-page", codePage,
                     "System code page of the double-byte lead-byte test used when the object model text is "
                     "written: 932, 936, 949 or 950 (any other has no lead bytes); default: the page "
                     "encoding's, none for a model alone");
}

std::unique_ptr<const PageBytes> readInputFile(const std::string& path, std::string& error) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
    error = cannotRead(path, errno);
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {
    error = cannotRead(path, EISDIR);
    return nullptr;
  }
  // A small file is read rather than mapped: copying it costs less than a
  // mapping, whose setting up and taking down also make threads that read
  // pages at once (a site build) wait for each other on the address space.
  constexpr off_t kMappedFrom = 256 * 1024;
  if (S_ISREG(info.st_mode) && info.st_size >= kMappedFrom) {
    const auto size = static_cast<std::size_t>(info.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.get(), 0);
    if (data != MAP_FAILED) return std::make_unique<MappedFileBytes>(data, size);
  }
  // Small, or not mappable (a pipe, a device, an empty file): read it to its end.
  std::string bytes;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = cannotRead(path, errno);
      return nullptr;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return std::make_unique<StringPageBytes>(std::move(bytes));
}

int loadPageFile(const std::string& path, const PageOptions& options, PageFile& page) {
  std::optional<TextEncoding> chosen;
  if (!options.encodingLabel.empty()) {
    chosen = encodingForLabel(options.encodingLabel);
    if (!chosen) {
      return usageError("--encoding: '" + options.encodingLabel +
                        "' is not an encoding label; give one of the WHATWG Encoding Standard, such as utf-8, "
                        "windows-1252, iso-8859-2, shift_jis, euc-jp, euc-kr, gbk, big5 or utf-16le");
    }
  }
  std::string error;
  std::unique_ptr<const PageBytes> bytes = readInputFile(path, error);
  if (!bytes) return usageError(error);
  page.encoding = sniffEncoding(bytes->bytes(), chosen);
  const std::string name(encodingName(page.encoding.encoding));
  const std::size_t size = bytes->bytes().size();
  growHeapOnHugePages(kHeapBytesPerPageByte * size);
  const HtmlParseResult parsed = loadSniffedPage(page.tree, std::move(bytes), page.encoding);
  // Told once the page is read: a META further in may have named its encoding.
  if (parsed.status == HtmlParseStatus::Ok && page.encoding.source == EncodingSource::Guess) {
    reportError("note: " + quotedPath(path) + " declares no encoding and is not UTF-8; read as " + name +
                " (a guess); name its encoding with --encoding LABEL if that is wrong");
  }
  switch (parsed.status) {
    case HtmlParseStatus::Ok: return kExitOk;
    case HtmlParseStatus::InputTooLarge:
      return usageError(quotedPath(path) + " is too large for the page tree (" + std::to_string(size) +
                        " bytes; the limit is 2 GiB)");
    case HtmlParseStatus::OddUtf16Length:
      return usageError(quotedPath(path) + " is read as " + name + " (" +
                        std::string(encodingSourceName(page.encoding.source)) + ") but has an odd number of bytes (" +
                        std::to_string(size) +
                        "), which UTF-16 cannot have: name the page's encoding with --encoding LABEL");
  }
  return kExitUsage;
}

std::string modelPathFor(const std::string& path) {
  return std::filesystem::path(path).replace_extension(kModelExtension).string();
}

std::string modelBeside(const std::string& path) {
  std::string model = modelPathFor(path);
  std::error_code ec;
  return std::filesystem::is_regular_file(model, ec) ? model : std::string();
}

void applyCodePage(std::optional<unsigned> codePage, std::optional<TextEncoding> pageEncoding) {
  unsigned active = CodePage::kDefault;
  if (codePage) {
    active = *codePage;
  } else if (pageEncoding && encodingInfo(*pageEncoding).codePage != 0) {
    active = encodingInfo(*pageEncoding).codePage;
  }
  CodePage::setActive(active);
}

}  // namespace vx::cli
