#pragma once
// Where vxsp writes its results, the way a user expects of a command-line
// tool. An output path names
//  - nothing, or "-": standard output;
//  - something that is not a regular file (a terminal, /dev/null, a FIFO, a
//    device): it is written through, in place, never replaced;
//  - a symbolic link: the file it names (the link stays a link);
//  - a regular file, or nothing yet: it is written whole or not at all,
//    through a temporary file ".NAME.tmpXXXXXX" in the same folder that is
//    renamed over it once complete. A replaced file keeps its permissions (and
//    its owner, where the process may keep it); a read-only file is refused.
// A run stopped by SIGINT, SIGTERM or SIGHUP removes its temporary files and
// folders before it ends.
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/HtmlSerializer.h"
#include "platform/AtomicFile.h"

namespace vx::cli {

class OutputBatch;

class OutputFile final : public HtmlSink {
 public:
  OutputFile();
  ~OutputFile() override;  // an output never committed leaves nothing behind
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // What a symbolic link at the output path means.
  enum class Links {
    Follow,   // the file it names is written (the link stays), as above
    Replace,  // the link itself is replaced by the output (a site build's pages)
  };

  // Opens the output; false with `error` set (naming the path) when it cannot be written.
  bool open(const std::string& path, std::string& error, Links links = Links::Follow);
  // Buffered; a failure is remembered and reported by commit.
  void write(std::string_view bytes) override;
  // Writes out the rest and puts the file in place; false with `error` set
  // when any of it failed (a replaced file then stays as it was).
  bool commit(std::string& error);
  // Like commit, but an output that replaces a file (or makes one) is left
  // complete in its temporary file, not yet flushed to the disk, for `batch`
  // to put in place under `tag` with others. Other outputs are done here.
  bool commitInto(OutputBatch& batch, std::size_t tag, std::string& error);

 private:
  bool finishWriting(bool sync);

  struct State;
  std::unique_ptr<State> state_;
};

// Outputs put in place together: each was written whole into its temporary
// file (OutputFile::commitInto); place() flushes them all to the disk with one
// sync of each file system they are on, then renames each over its target.
// So many files cost one wait for the disk instead of one each, and still
// neither a crash nor a stop ever leaves a file written in part under its
// name. Any thread may add outputs while another places them.
class OutputBatch {
 public:
  struct Placed {
    std::size_t tag;
    std::string error;  // empty when the output is in place
  };

  OutputBatch();
  ~OutputBatch();  // removes the temporary files of outputs never placed
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  // Puts every output added so far in place; answers what became of each.
  std::vector<Placed> place();

 private:
  friend class OutputFile;
  struct Pending {
    std::size_t tag;
    std::string shownPath;
    AtomicFile file;  // written whole and closed, not yet flushed to the disk
    dev_t device;     // the file system to sync
    int cleanupSlot;
  };
  void add(Pending pending);

  std::mutex mutex_;
  std::vector<Pending> pending_;
};

// The file that the output `path` finally names, its symbolic links followed
// as OutputFile::open follows them; `path` itself when it cannot be resolved.
std::string resolvedOutputPath(const std::string& path);

// Removes from `folder` the temporary files that outputs of the names that
// `isOutputName` accepts were written through (".NAME.tmpXXXXXX", made as
// above) and that were last modified before `before`: what a run killed
// before it could clean up (SIGKILL, a crash) left behind. A run's own
// temporary files are younger than the run. Answers how many it removed.
std::size_t removeLeftTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& isOutputName,
                                  const struct timespec& before);

// Whether an output path as the options give it names standard output (empty or "-").
inline bool namesStandardOutput(std::string_view path) { return path.empty() || path == "-"; }

// Writes `text` to the output `path` names (see above).
bool writeOutput(const std::string& path, std::string_view text, std::string& error);

// A set of files written into one folder all together or not at all: they are
// written into a temporary folder beside it, then moved into place; when one
// of them cannot be placed, the ones already placed are put back as they were.
// Other files in the folder are left alone.
class OutputFolder {
 public:
  OutputFolder();
  ~OutputFolder();  // removes the temporary folder and its content
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Makes the folder's parent folders and the temporary folder beside it.
  bool open(const std::string& folder, std::string& error);
  // A file of the set, its content written by `content` (or given whole).
  bool add(const std::string& name, const std::function<void(HtmlSink&)>& content, std::string& error);
  bool add(const std::string& name, std::string_view content, std::string& error);
  bool commit(std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// False with `error` set when `output` (a path as the options give it; empty
// and "-" are standard output) is the same file as one of `inputs`: a command
// never writes over what it reads.
bool checkNotAnInput(const std::string& output, const std::vector<std::string>& inputs, std::string& error);

}  // namespace vx::cli
