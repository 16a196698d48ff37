#include "cli/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "cli/CliSupport.h"
#include "cli/StopSignals.h"
#include "platform/AtomicFile.h"
#include "platform/FileDescriptor.h"

namespace vx::cli {
namespace {

std::string cannotWrite(const std::string& path, int error) {
  return "cannot write " + quotedPath(path) + ": " + std::strerror(error);
}

// Buffered writing to a descriptor: small pieces are gathered, large runs
// (most of an untouched page) go straight from where they lie to the file.
// The first failure is kept and ends the writing.
class DescriptorSink final : public HtmlSink {
 public:
  static constexpr std::size_t kBufferBytes = 1 << 16;

  void attach(int fd) {
    fd_ = fd;
    error_ = 0;
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
  }
  int error() const noexcept { return error_; }

  void write(std::string_view bytes) override {
    if (error_ != 0) return;
    if (buffer_.size() + bytes.size() <= kBufferBytes) {
      buffer_.append(bytes);
      return;
    }
    flush();
    if (bytes.size() >= kBufferBytes / 2) {
      if (error_ == 0) error_ = writeAll(fd_, bytes).value();
    } else {
      buffer_.append(bytes);
    }
  }

  // False (the failure kept in error()) when any write failed.
  bool flush() {
    if (!buffer_.empty() && error_ == 0) error_ = writeAll(fd_, buffer_).value();
    buffer_.clear();
    return error_ == 0;
  }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string buffer_;
};

// A file the process may not write to: the system says so, or (for root, whom
// the system lets write anything) no one has the right to write it.
bool isReadOnly(const std::string& path, const struct stat& info) {
  return ::access(path.c_str(), W_OK) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// --- Temporary files removed when a signal stops the run ---------------------
// Fixed slots, filled before they are marked used, so that the handler reads
// only complete paths and calls only async-signal-safe functions. Threads
// writing outputs at once each claim a slot of their own (a free slot is
// taken by one compare-and-swap; lock-free atomics are safe in the handler).
enum SlotKind : int { kSlotFree = 0, kSlotFile = 1, kSlotFolder = 2, kSlotFilling = 3 };
struct CleanupSlot {
  std::atomic<int> kind{kSlotFree};
  char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
CleanupSlot cleanupSlots[64];

extern "C" void removeTemporariesAndStop(int signal) {
  for (int pass = 1; pass <= 2; ++pass) {  // files first, then the folders they were in
    for (CleanupSlot& slot : cleanupSlots) {
      if (slot.kind.load() != pass) continue;
      if (pass == 1) {
        ::unlink(slot.path);
      } else {
        ::rmdir(slot.path);
      }
    }
  }
  StopSignals::endFromHandler(signal);
}

void installStopHandlers() {
  static std::once_flag installed;  // threads opening outputs at once install them once
  std::call_once(installed, [] { StopSignals::handleWith(removeTemporariesAndStop); });
}

// Registers a temporary path; -1 when there is no room (it is then removed
// only on the normal way out).
int registerTemporary(const std::string& path, bool folder) {
  installStopHandlers();
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < static_cast<int>(std::size(cleanupSlots)); ++i) {
    CleanupSlot& slot = cleanupSlots[i];
    int expected = kSlotFree;
    if (!slot.kind.compare_exchange_strong(expected, kSlotFilling)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.kind.store(folder ? kSlotFolder : kSlotFile);
    return i;
  }
  return -1;
}

void unregisterTemporary(int& slot) {
  if (slot >= 0) cleanupSlots[slot].kind.store(kSlotFree);
  slot = -1;
}

// The file a path finally names, following symbolic links (a link to
// nothing names the path it points at), and whether it exists (`info` then
// describes it). False with errno set on a loop.
bool followLinks(const std::string& path, std::string& resolved, struct stat& info, bool& exists) {
  std::filesystem::path current = path;
  for (int hop = 0; hop < 40; ++hop) {
    exists = ::lstat(current.c_str(), &info) == 0;
    if (!exists || !S_ISLNK(info.st_mode)) {
      resolved = current.string();
      return true;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
    if (length < 0) return false;
    const std::filesystem::path next(std::string(target, static_cast<std::size_t>(length)));
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  errno = ELOOP;
  return false;
}

std::string folderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

// Removes the folders that makeMissingFolders made, innermost first; one
// that holds something by now stays.
void removeMadeFolders(std::vector<std::string>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
  made.clear();
}

// Makes `folder` and the folders above it that are missing, as `mkdir -p`
// does, and notes each one made in `made`, outermost first. False with
// `error` set (the made ones removed again) when one cannot be made.
bool makeMissingFolders(const std::string& folder, std::vector<std::string>& made, std::string& error) {
  std::vector<std::filesystem::path> missing;
  struct stat info {};
  for (std::filesystem::path path = folder; !path.empty() && ::stat(path.c_str(), &info) != 0 && errno == ENOENT;
       path = path.parent_path()) {
    missing.push_back(path);
    if (path == path.parent_path()) break;
  }
  for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
    if (::mkdir(path->c_str(), 0777) != 0) {
      error = "cannot make the output folder " + quotedPath(path->string()) + ": " + std::strerror(errno);
      removeMadeFolders(made);
      return false;
    }
    made.push_back(path->string());
  }
  return true;
}

}  // namespace

// --- OutputFile -----------------------------------------------------------------

struct OutputFile::State {
  enum class Kind { Closed, StandardOutput, InPlace, Replace };

  Kind kind = Kind::Closed;
  std::string shownPath;   // as the user named it
  std::string target;      // the file that is written or replaced
  FileDescriptor inPlace;  // the file written through, in place
  AtomicFile replacement;  // the temporary file that replaces the target
  int cleanupSlot = -1;
  bool replacesFile = false;
  struct stat replaced {};
  DescriptorSink sink;
  int error = 0;  // a failure after writing (mode, sync, close, rename)
  // The folders open made for the output, outermost first: an output never
  // put in place takes them away again (when nothing else was put in them).
  std::vector<std::string> madeFolders;

  void discard() {
    replacement.discard();
    unregisterTemporary(cleanupSlot);
    inPlace.close();
    removeMadeFolders(madeFolders);
    kind = Kind::Closed;
  }
};

OutputFile::OutputFile() : state_(std::make_unique<State>()) {}
OutputFile::~OutputFile() { state_->discard(); }

bool OutputFile::open(const std::string& path, std::string& error, Links links) {
  State& s = *state_;
  s.discard();
  s = State{};
  if (namesStandardOutput(path)) {
    s.kind = State::Kind::StandardOutput;
    s.shownPath = "standard output";
    s.sink.attach(STDOUT_FILENO);
    return true;
  }
  s.shownPath = path;
  struct stat info {};
  bool exists = false;
  if (links == Links::Replace) {
    // A link in the way is replaced like a file that is not there: the
    // temporary file is renamed over the link, whatever it names.
    s.target = path;
    exists = ::lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode);
  } else if (!followLinks(path, s.target, info, exists)) {
    error = cannotWrite(path, errno);
    return false;
  }
  if (exists && S_ISDIR(info.st_mode)) {
    error = cannotWrite(path, EISDIR);
    return false;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    s.inPlace = FileDescriptor(::open(s.target.c_str(), O_WRONLY | O_CLOEXEC));
    if (!s.inPlace.isOpen()) {
      error = cannotWrite(path, errno);
      return false;
    }
    s.kind = State::Kind::InPlace;
    s.sink.attach(s.inPlace.get());
    return true;
  }
  if (exists && isReadOnly(s.target, info)) {
    error = cannotWrite(path, EACCES) + " (the file is read-only)";
    return false;
  }
  // A new file's folder is made when it is missing, as generate makes its
  // output folder; a command that fails takes it away again.
  if (!exists && !makeMissingFolders(folderOf(s.target), s.madeFolders, error)) return false;
  s.replacesFile = exists;
  s.replaced = info;
  if (const std::error_code failure = s.replacement.create(s.target)) {
    error = cannotWrite(path, failure.value());
    return false;
  }
  s.kind = State::Kind::Replace;
  s.cleanupSlot = registerTemporary(s.replacement.temporaryPath(), false);
  s.sink.attach(s.replacement.fd());
  return true;
}

void OutputFile::write(std::string_view bytes) {
  if (state_->kind != State::Kind::Closed) state_->sink.write(bytes);
}

// Writes out the rest of a replacing output and closes its temporary file,
// given the mode of the file it replaces (or of a new file), synced to the disk
// when `sync`. False with the failure kept in the state.
bool OutputFile::finishWriting(bool sync) {
  State& s = *state_;
  if (!s.sink.flush()) s.error = s.sink.error();
  if (s.error == 0) {
    const mode_t mode = s.replacesFile ? (s.replaced.st_mode & 07777) : (0666 & ~fileCreationMask());
    s.error = s.replacement.setMode(mode).value();
  }
  // Keeping the owner needs the right to give files away; without it the
  // file is the writer's, as with any file the user writes.
  if (s.error == 0 && s.replacesFile && ::fchown(s.replacement.fd(), s.replaced.st_uid, s.replaced.st_gid) != 0) {
  }
  const std::error_code closed = s.replacement.close(sync && s.error == 0);
  if (s.error == 0) s.error = closed.value();
  return s.error == 0;
}

bool OutputFile::commit(std::string& error) {
  State& s = *state_;
  if (s.kind == State::Kind::Closed) {
    error = "cannot write: no output is open";
    return false;
  }
  if (s.kind == State::Kind::Replace) {
    if (finishWriting(true)) s.error = s.replacement.place().value();
    if (s.error == 0) {
      unregisterTemporary(s.cleanupSlot);
      s.madeFolders.clear();
      s.kind = State::Kind::Closed;
      return true;
    }
  } else {
    if (!s.sink.flush()) s.error = s.sink.error();
    const std::error_code closed = s.inPlace.close();
    if (s.error == 0) s.error = closed.value();
  }
  const int failure = s.error;
  s.discard();
  if (failure != 0) {
    error = cannotWrite(s.shownPath, failure);
    return false;
  }
  s.kind = State::Kind::Closed;
  return true;
}

bool OutputFile::commitInto(OutputBatch& batch, std::size_t tag, std::string& error) {
  State& s = *state_;
  if (s.kind != State::Kind::Replace) return commit(error);
  struct stat info {};
  if (::fstat(s.replacement.fd(), &info) != 0) s.error = errno;
  if (s.error != 0 || !finishWriting(false)) {
    const int failure = s.error;
    s.discard();
    error = cannotWrite(s.shownPath, failure);
    return false;
  }
  batch.add(OutputBatch::Pending{tag, s.shownPath, std::move(s.replacement), info.st_dev, s.cleanupSlot});
  s.cleanupSlot = -1;  // the batch's now
  s.madeFolders.clear();
  s.kind = State::Kind::Closed;
  return true;
}

std::string resolvedOutputPath(const std::string& path) {
  std::string resolved;
  struct stat info {};
  bool exists = false;
  return followLinks(path, resolved, info, exists) ? resolved : path;
}

namespace {

bool isBefore(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

std::size_t removeLeftTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& isOutputName,
                                  const struct timespec& before) {
  std::size_t removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator entries(folder, ec); !ec && entries != std::filesystem::directory_iterator();
       entries.increment(ec)) {
    const std::filesystem::path& path = entries->path();
    const std::string name = path.filename().native();
    const std::optional<std::string_view> output = AtomicFile::targetNameOf(name);
    if (!output || !isOutputName(*output)) continue;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !isBefore(info.st_mtim, before)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

bool writeOutput(const std::string& path, std::string_view text, std::string& error) {
  OutputFile output;
  if (!output.open(path, error)) return false;
  output.write(text);
  return output.commit(error);
}

// --- OutputBatch ----------------------------------------------------------------

OutputBatch::OutputBatch() = default;

OutputBatch::~OutputBatch() {
  for (Pending& pending : pending_) {
    pending.file.discard();
    unregisterTemporary(pending.cleanupSlot);
  }
}

void OutputBatch::add(Pending pending) {
  const std::lock_guard hold(mutex_);
  pending_.push_back(std::move(pending));
}

std::vector<OutputBatch::Placed> OutputBatch::place() {
  std::vector<Pending> batch;
  {
    const std::lock_guard hold(mutex_);
    batch.swap(pending_);
  }
  // One sync for each file system, through the folder of its first output;
  // a file system whose sync fails fails every output on it.
  std::vector<std::pair<dev_t, int>> synced;  // device, its failure (0 for none)
  for (const Pending& pending : batch) {
    if (std::any_of(synced.begin(), synced.end(), [&](const auto& done) { return done.first == pending.device; })) {
      continue;
    }
    int failure = 0;
    const FileDescriptor folder(
        ::open(folderOf(pending.file.temporaryPath()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen() || ::syncfs(folder.get()) != 0) failure = errno;
    synced.emplace_back(pending.device, failure);
  }
  std::vector<Placed> placed;
  placed.reserve(batch.size());
  for (Pending& pending : batch) {
    int failure = std::find_if(synced.begin(), synced.end(), [&](const auto& done) {
                    return done.first == pending.device;
                  })->second;
    if (failure == 0) failure = pending.file.place().value();  // a file not placed is removed
    pending.file.discard();
    unregisterTemporary(pending.cleanupSlot);
    placed.push_back(Placed{pending.tag, failure == 0 ? std::string() : cannotWrite(pending.shownPath, failure)});
  }
  return placed;
}

// --- OutputFolder ---------------------------------------------------------------

struct OutputFolder::State {
  struct Entry {
    std::string name;
    FileDescriptor file;  // open until the set is committed: all are synced together
    int cleanupSlot = -1;
    std::string backup;  // the replaced file, kept as a link until the set is in place
    int backupSlot = -1;
  };
  std::string folder;
  std::string temporary;
  int folderSlot = -1;
  bool moved = false;  // the temporary folder became the folder
  std::vector<Entry> entries;

  std::string inTemporary(const std::string& name) const { return temporary + "/" + name; }
  std::string inFolder(const std::string& name) const { return folder + "/" + name; }

  void clean() {
    for (Entry& entry : entries) {
      entry.file.close();
      if (!moved) ::unlink(inTemporary(entry.name).c_str());
      unregisterTemporary(entry.cleanupSlot);
      if (!entry.backup.empty()) ::unlink(entry.backup.c_str());
      unregisterTemporary(entry.backupSlot);
    }
    entries.clear();
    if (!temporary.empty() && !moved) ::rmdir(temporary.c_str());
    unregisterTemporary(folderSlot);
    temporary.clear();
  }
};

OutputFolder::OutputFolder() : state_(std::make_unique<State>()) {}
OutputFolder::~OutputFolder() { state_->clean(); }

bool OutputFolder::open(const std::string& folder, std::string& error) {
  State& s = *state_;
  s.clean();
  s.folder = folder;
  std::error_code ec;
  const std::filesystem::path path(folder);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    error = "cannot make the output folder " + quotedPath(folder) + ": " + ec.message();
    return false;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    error = "cannot make the output folder " + quotedPath(folder) + ": " + std::strerror(ENOTDIR);
    return false;
  }
  const std::string name = path.filename().empty() ? path.parent_path().filename().string() : path.filename().string();
  std::string temporary = (std::filesystem::path(folderOf(folder)) / ("." + name + ".tmpXXXXXX")).string();
  if (!::mkdtemp(temporary.data())) {
    error = "cannot make the output folder " + quotedPath(folder) + ": " + std::strerror(errno);
    return false;
  }
  s.temporary = temporary;
  s.folderSlot = registerTemporary(temporary, true);
  return true;
}

bool OutputFolder::add(const std::string& name, const std::function<void(HtmlSink&)>& content, std::string& error) {
  State& s = *state_;
  const std::string path = s.inTemporary(name);
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!file.isOpen()) {
    error = cannotWrite(s.inFolder(name), errno);
    return false;
  }
  State::Entry& entry = s.entries.emplace_back();
  entry.name = name;
  entry.file = std::move(file);
  entry.cleanupSlot = registerTemporary(path, false);
  DescriptorSink sink;
  sink.attach(entry.file.get());
  content(sink);
  if (!sink.flush()) {
    error = cannotWrite(s.inFolder(name), sink.error());
    return false;
  }
  return true;
}

bool OutputFolder::add(const std::string& name, std::string_view content, std::string& error) {
  return add(
      name, [content](HtmlSink& sink) { sink.write(content); }, error);
}

bool OutputFolder::commit(std::string& error) {
  State& s = *state_;
  // The files reach the disk before any is put in place; syncing them one
  // after another once all are written lets the system write them together.
  for (State::Entry& entry : s.entries) {
    int failure = ::fsync(entry.file.get()) == 0 ? 0 : errno;
    const std::error_code closed = entry.file.close();
    if (failure == 0) failure = closed.value();
    if (failure != 0) {
      error = cannotWrite(s.inFolder(entry.name), failure);
      return false;
    }
  }
  const StopSignals::Held held;
  struct stat info {};
  if (::stat(s.folder.c_str(), &info) != 0) {
    // No folder yet: the temporary one becomes it, in one step.
    if (errno == ENOENT && ::chmod(s.temporary.c_str(), 0777 & ~fileCreationMask()) == 0 &&
        ::rename(s.temporary.c_str(), s.folder.c_str()) == 0) {
      s.moved = true;
      s.clean();
      return true;
    }
    error = "cannot make the output folder " + quotedPath(s.folder) + ": " + std::strerror(errno);
    return false;
  }

  // Every file must be replaceable before any is replaced.
  for (State::Entry& entry : s.entries) {
    const std::string target = s.inFolder(entry.name);
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) != 0) continue;
    if (!S_ISREG(existing.st_mode)) {
      error = cannotWrite(target, EEXIST) + " (something that is not a regular file is in the way)";
      return false;
    }
    if (isReadOnly(target, existing)) {
      error = cannotWrite(target, EACCES) + " (the file is read-only)";
      return false;
    }
    entry.backup = s.inTemporary("." + entry.name + ".replaced");
    if (::link(target.c_str(), entry.backup.c_str()) != 0) {
      error = cannotWrite(target, errno);
      entry.backup.clear();
      return false;
    }
    entry.backupSlot = registerTemporary(entry.backup, false);
    ::chmod(s.inTemporary(entry.name).c_str(), existing.st_mode & 07777);
  }

  for (std::size_t i = 0; i < s.entries.size(); ++i) {
    const State::Entry& entry = s.entries[i];
    if (::rename(s.inTemporary(entry.name).c_str(), s.inFolder(entry.name).c_str()) == 0) continue;
    error = cannotWrite(s.inFolder(entry.name), errno);
    // Put back what was already replaced.
    for (std::size_t j = 0; j < i; ++j) {
      const State::Entry& placed = s.entries[j];
      const std::string target = s.inFolder(placed.name);
      if (placed.backup.empty()) {
        ::unlink(target.c_str());
      } else {
        ::rename(placed.backup.c_str(), target.c_str());
      }
    }
    return false;
  }
  s.clean();
  return true;
}

bool checkNotAnInput(const std::string& output, const std::vector<std::string>& inputs, std::string& error) {
  if (namesStandardOutput(output)) return true;
  struct stat written {};
  if (::stat(output.c_str(), &written) != 0) return true;
  for (const std::string& input : inputs) {
    struct stat read {};
    if (input.empty() || ::stat(input.c_str(), &read) != 0) continue;
    if (read.st_dev == written.st_dev && read.st_ino == written.st_ino && S_ISREG(read.st_mode)) {
      error = quotedPath(output) + " is the input " + quotedPath(input) + ": name another output";
      return false;
    }
  }
  return true;
}

}  // namespace vx::cli
