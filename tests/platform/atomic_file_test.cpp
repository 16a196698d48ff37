// The platform's own file handling: a descriptor closed exactly once, bytes
// written and read whole through partial writes and reads, and a file
// replaced whole or not at all, leaving no temporary file behind on any path.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/FileDescriptor.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using vx::AtomicFile;
using vx::FileDescriptor;
using vx::test::readFile;
using vx::test::ScratchDir;

// Lists the folder's entry names sorted, so a test can compare them to an exact list whatever
// order the directory yields; an entry left over, such as a temporary, makes the comparison fail.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// F_GETFD fails with -1 for a number that names no open descriptor, so this asks whether the
// number is open without changing anything about it.
bool isOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptor, ClosesOnceAndMovesItsDescriptor) {
  int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    FileDescriptor first(fd);
    FileDescriptor second(std::move(first));
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(second.get(), fd);
    FileDescriptor third;
    // Move assignment into a default-constructed, empty descriptor; after the two moves only
    // `third` owns the number.
    third = std::move(second);
    EXPECT_EQ(third.get(), fd);
    EXPECT_TRUE(isOpenDescriptor(fd));
  }
  // Only `third`'s destructor closed the number; `first` and `second`, emptied by the moves,
  // closed nothing when they went.
  EXPECT_FALSE(isOpenDescriptor(fd));

  fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  FileDescriptor closed(fd);
  // close answers an error code that is empty on success, so EXPECT_FALSE means the close worked.
  EXPECT_FALSE(closed.close());
  EXPECT_FALSE(isOpenDescriptor(fd));
  // The object already counts itself closed, so this second call does not reach the system, which
  // would answer EBADF.
  EXPECT_FALSE(closed.close()) << "a second close does nothing";

  fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  FileDescriptor released(fd);
  // release hands the number back and gives up ownership, so the destructor leaves it open and the
  // test has to close it itself.
  EXPECT_EQ(released.release(), fd);
  EXPECT_FALSE(released.isOpen());
  EXPECT_TRUE(isOpenDescriptor(fd));
  ::close(fd);
}

TEST(FileDescriptor, ReportsTheErrorOfItsClose) {
  // A number that names no open descriptor: the close fails with EBADF.
  FileDescriptor bogus(1000000);
  EXPECT_EQ(bogus.close().value(), EBADF);
  // Even a close that fails leaves the object not open, so its destructor does not try again.
  EXPECT_FALSE(bogus.isOpen());
}

TEST(FileDescriptor, WriteAllAndReadAllGoOnAfterPartialTransfers) {
  // A pipe takes at most its buffer at once; a reader on another thread lets
  // the rest through piece by piece, and reads it piece by piece.
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  FileDescriptor readEnd(ends[0]);
  FileDescriptor writeEnd(ends[1]);
  // One MiB of a repeating alphabet, far more than a pipe buffers, so writeAll must go on after
  // partial writes while the reader drains the pipe.
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  // The prefix shows that readAll adds to the string rather than replacing it.
  std::string received = "kept:";  // readAll appends
  std::error_code read;
  // The reader must run on its own thread; writing on this one would block for good once the
  // pipe's buffer filled.
  std::thread reader([&] { read = vx::readAll(readEnd.get(), received); });
  const std::error_code written = vx::writeAll(writeEnd.get(), bytes);
  // Closing the write end gives the reader end of file, which is what ends readAll; joining before
  // this close would never return.
  EXPECT_FALSE(writeEnd.close());
  reader.join();
  EXPECT_FALSE(written) << written.message();
  EXPECT_FALSE(read) << read.message();
  // Compared with EXPECT_TRUE so that a failure prints two sizes instead of a megabyte of text.
  EXPECT_TRUE(received == "kept:" + bytes) << received.size() << " of " << bytes.size() + 5 << " bytes arrived";
}

TEST(FileDescriptor, WriteAllAndReadAllAnswerTheFailingCallsError) {
  FileDescriptor readOnly(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(vx::writeAll(readOnly.get(), "x").value(), EBADF);
  EXPECT_FALSE(vx::writeAll(readOnly.get(), "")) << "nothing to write is no failure";
  std::string bytes = "before";
  EXPECT_FALSE(vx::readAll(readOnly.get(), bytes)) << "an empty file reads to its end at once";
  EXPECT_EQ(bytes, "before");

  FileDescriptor writeOnly(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  EXPECT_EQ(vx::readAll(writeOnly.get(), bytes).value(), EBADF);
  FileDescriptor folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Reading from a directory descriptor fails with EISDIR on the first read.
  EXPECT_EQ(vx::readAll(folder.get(), bytes).value(), EISDIR);
  EXPECT_EQ(bytes, "before") << "a failed read leaves what was there";
}

TEST(AtomicFile, ReplacesAFileWholeWithItsMode) {
  const ScratchDir scratch;
  const fs::path target = scratch.path() / "registry";
  std::ofstream(target) << "old content";
  ASSERT_FALSE(AtomicFile::replace(target.string(), "new content\n", 0640));
  EXPECT_EQ(readFile(target), "new content\n");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The mask keeps the permission and special bits and drops the file-type bits, leaving 0640 to
  // compare.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Only the target remains, so the temporary was renamed onto it, not copied and left behind.
  EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"registry"});
}

TEST(AtomicFile, ANewFileAppearsOnlyWhenPlaced) {
  const ScratchDir scratch;
  const fs::path target = scratch.path() / "page.jsp";
  AtomicFile file;
  // The temporary is made in the target's folder; the target does not exist until place.
  ASSERT_FALSE(file.create(target.string()));
  const std::string temporary = fs::path(file.temporaryPath()).filename().string();
  // The temporary's name carries the target's, so targetNameOf recovers "page.jsp" from it.
  EXPECT_EQ(AtomicFile::targetNameOf(temporary), std::optional<std::string_view>("page.jsp")) << temporary;
  ASSERT_FALSE(file.write("<p>one</p>"));
  ASSERT_FALSE(file.write("<p>two</p>"));
  EXPECT_FALSE(fs::exists(target));
  ASSERT_FALSE(file.close(false));
  EXPECT_FALSE(fs::exists(target)) << "closed, not yet placed";
  // place is the step that makes the target appear, holding both writes in order.
  ASSERT_FALSE(file.place());
  EXPECT_EQ(readFile(target), "<p>one</p><p>two</p>");
  EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"page.jsp"});
}

TEST(AtomicFile, ALinkAtTheTargetIsReplacedNotFollowed) {
  const ScratchDir scratch;
  std::ofstream(scratch.path() / "elsewhere") << "kept";
  // A relative link: "out" points at "elsewhere" in the same folder.
  fs::create_symlink("elsewhere", scratch.path() / "out");
  ASSERT_FALSE(AtomicFile::replace((scratch.path() / "out").string(), "written", 0644));
  // The rename puts a plain file where the link was, and the file the link pointed at keeps its
  // content.
  EXPECT_FALSE(fs::is_symlink(scratch.path() / "out"));
  EXPECT_EQ(readFile(scratch.path() / "out"), "written");
  EXPECT_EQ(readFile(scratch.path() / "elsewhere"), "kept");
}

TEST(AtomicFile, EveryFailureLeavesTheTargetAndNoTemporary) {
  const ScratchDir scratch;
  // No folder to make the temporary in.
  const fs::path missing = scratch.path() / "no-such-folder" / "file";
  // The temporary cannot be made in a folder that does not exist, so the call fails with ENOENT
  // before writing anything.
  EXPECT_EQ(AtomicFile::replace(missing.string(), "x", 0644).value(), ENOENT);

  // A folder in the way of the rename: the temporary is written, then removed.
  const fs::path folder = scratch.path() / "folder";
  fs::create_directory(folder);
  std::ofstream(folder / "inside") << "kept";
  // The rename onto a non-empty folder fails, so replace answers a nonzero error code.
  EXPECT_TRUE(AtomicFile::replace(folder.string(), "x", 0644));
  EXPECT_EQ(readFile(folder / "inside"), "kept");

  // Not placed: the temporary goes with the object, or when discarded.
  {
    // This object goes out of scope without place, so its destructor must remove its temporary.
    AtomicFile abandoned;
    ASSERT_FALSE(abandoned.create((scratch.path() / "abandoned").string()));
    ASSERT_FALSE(abandoned.write("half"));
  }
  AtomicFile discarded;
  ASSERT_FALSE(discarded.create((scratch.path() / "discarded").string()));
  // The move carries the temporary with it, so discarding `moved` removes the one that `discarded`
  // made.
  AtomicFile moved = std::move(discarded);
  moved.discard();
  EXPECT_TRUE(moved.place()) << "nothing is left to place";
  // The folder is the only entry left: neither target exists, and no temporary from any of the
  // three failures remains.
  EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"folder"});
}

TEST(AtomicFile, TemporaryNamesAreKnownByTheirForm) {
  struct Row {
    std::string_view fileName;
    std::optional<std::string_view> target;
  };
  // Every name accepted here is a dot, the target's name, ".tmp", then six letters or digits; in
  // ".a.tmp.tmp000000" the target is "a.tmp", because the ".tmp" that counts is the one before the
  // last six characters.
  const Row rows[] = {
      {".p1.jsp.tmpAbC123", "p1.jsp"},      {".a.tmp.tmp000000", "a.tmp"},
      {".p1.jsp.tmpAB", std::nullopt},       // too few unique letters
      {"p1.jsp.tmpABCDEF", std::nullopt},    // no leading dot
      {".p1.jsp.tmpAB-DEF", std::nullopt},   // not a letter or digit
      {"..tmpABCDEF", std::nullopt},         // no name before ".tmp"
      {".p1.jsp.tempABCDEF", std::nullopt},  // another infix
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fileName);
    EXPECT_EQ(AtomicFile::targetNameOf(row.fileName), row.target);
  }
}

}  // namespace
