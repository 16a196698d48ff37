#include "cli/PageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

#include "cli/CliSupport.h"
#include "host/HtmlNodeStore.h"
#include "host/LargePageAllocator.h"
#include "host/PageLoader.h"
#include "platform/CodePage.h"
#include "platform/FileDescriptor.h"

namespace vx::cli {
namespace {

// What the tree, its edits and the generated texts of a page take in small
// blocks, at most, for each byte of the page: a 4 MB page full of controls
// peaked at 22 times its size.
constexpr std::size_t kHeapBytesPerPageByte = 32;

std::string cannotRead(const std::string& path, int error) {
  return "cannot read " + quotedPath(path) + ": " + std::strerror(error);
}

// The bytes of a large file, read into a block of memory of their own that is
// backed by huge pages (host/LargePageAllocator.h): a page of tens of MB then
// faults in a few hundred times, not thousands.
class LargeBlockBytes final : public PageBytes {
 public:
  explicit LargeBlockBytes(std::size_t capacity)
      : data_(static_cast<char*>(mapLargeBlock(capacity))), capacity_(capacity) {}
  ~LargeBlockBytes() override { unmapLargeBlock(data_, capacity_); }
  LargeBlockBytes(const LargeBlockBytes&) = delete;
  LargeBlockBytes& operator=(const LargeBlockBytes&) = delete;
  std::string_view bytes() const noexcept override { return {data_, size_}; }

  char* data() noexcept { return data_; }
  std::size_t capacity() const noexcept { return capacity_; }
  void setSize(std::size_t size) noexcept { size_ = size; }

 private:
  char* data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

// Reads from `fd` into [data, data + room) until the end of the file or the
// room is full; the count read, or -1 with errno set.
ssize_t readInto(int fd, char* data, std::size_t room) {
  std::size_t got = 0;
  while (got < room) {
    const ssize_t now = ::read(fd, data + got, room - got);
    if (now == 0) break;
    if (now < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    got += static_cast<std::size_t>(now);
  }
  return static_cast<ssize_t>(got);
}

int tooLarge(const std::string& path, std::size_t size) {
  return usageError(quotedPath(path) + " is too large for the page tree (" + std::to_string(size) +
                    " bytes; the limit is 2 GiB)");
}

// Whether a regular file was changed (written, truncated, grown) between two
// looks at it.
bool changedBetween(const struct stat& before, const struct stat& after) {
  return before.st_size != after.st_size || before.st_mtim.tv_sec != after.st_mtim.tv_sec ||
         before.st_mtim.tv_nsec != after.st_mtim.tv_nsec;
}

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

void addGenerationInputOptions(CLI::App& command, std::string& model, PageOptions& options) {
  command.add_option("--model", model,
                     "Object model text of the page, UTF-8 (default: the .vxmodel file beside the page; with "
                     "neither, an empty model and a warning)");
  addEncodingOption(command, options);
  addCodePageOption(command, options.codePage);
}

std::unique_ptr<const PageBytes> readInputFile(const std::string& path, std::string& error) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat before {};
  if (file.get() < 0 || ::fstat(file.get(), &before) != 0) {
    error = cannotRead(path, errno);
    return nullptr;
  }
  if (S_ISDIR(before.st_mode)) {
    error = cannotRead(path, EISDIR);
    return nullptr;
  }
  // The file is copied, never mapped: a mapped file that another program
  // shortens under us would end the process with SIGBUS at the first byte
  // past its new end, wherever the tree happened to read it. A copy is ours,
  // whatever happens to the file after it was read.
  const bool regular = S_ISREG(before.st_mode);
  const auto expected = regular ? static_cast<std::size_t>(before.st_size) : 0;
  std::unique_ptr<PageBytes> bytes;
  std::size_t size = 0;
  if (expected >= kLargeBlockBytes) {
    // Room for one byte more than the file had, so that a file that grew
    // while it was read is seen.
    auto block = std::make_unique<LargeBlockBytes>(expected + 1);
    const ssize_t got = readInto(file.get(), block->data(), block->capacity());
    if (got < 0) {
      error = cannotRead(path, errno);
      return nullptr;
    }
    size = static_cast<std::size_t>(got);
    block->setSize(size);
    bytes = std::move(block);
  } else {
    // Small, or of no known size (a pipe, a device, a file of the kernel's):
    // read to its end.
    std::string text;
    text.reserve(expected);
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = readInto(file.get(), buffer, sizeof buffer);
      if (got < 0) {
        error = cannotRead(path, errno);
        return nullptr;
      }
      text.append(buffer, static_cast<std::size_t>(got));
      if (static_cast<std::size_t>(got) < sizeof buffer) break;
    }
    size = text.size();
    bytes = std::make_unique<StringPageBytes>(std::move(text));
  }
  // A page that another program changed while it was read may be half old
  // and half new: it is refused rather than generated from. (A file whose
  // size the system gives as 0, such as the kernel's own files, is read to
  // its end like a pipe.)
  struct stat after {};
  if (regular &&
      (::fstat(file.get(), &after) != 0 || changedBetween(before, after) || (expected != 0 && size != expected))) {
    error = "cannot read " + quotedPath(path) +
            ": the file changed while it was read (another program is writing it); try again once it is complete";
    return nullptr;
  }
  return bytes;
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
  // A file larger than the tree can hold is refused before it is read into memory.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uintmax_t>(info.st_size) > kMaxSourceBytes) {
    return tooLarge(path, static_cast<std::size_t>(info.st_size));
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
    case HtmlParseStatus::InputTooLarge: return tooLarge(path, size);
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

std::string pageModel(const std::string& path, const std::string& modelOption) {
  if (!modelOption.empty()) return modelOption;
  std::string model = modelBeside(path);
  if (model.empty()) warnNoModel(path);
  return model;
}

void warnNoModel(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  reportError("warning: " + quotedPath(path) + " has no object model (no --model, and no " +
              quotedPath(std::filesystem::path(modelPathFor(path)).filename().string()) +
              " beside it); it is read with an empty model");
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
