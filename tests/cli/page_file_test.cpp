// Reading page files while another program changes them: what was read stays
// whole whatever happens to the file afterwards, and a page that changes
// while it is read is an error naming it, never a crash.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/PageFile.h"
#include "support/VxspRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vx::test;

// A page of about `bytes` bytes with a BODY near its start, so that any
// leading part of it still builds.
std::string largePage(std::size_t bytes) {
  std::string page = "<html><body>\n";
  for (int i = 0; page.size() < bytes; ++i) page += "<p>Paragraph " + std::to_string(i) + " of a long page.</p>\n";
  return page + "</body></html>\n";
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(PageFile, BytesReadStayWholeWhenTheFileShrinksAfterwards) {
  // Both sizes: one read into the heap, one into a block of huge pages.
  for (const std::size_t size : {std::size_t{1} << 20, std::size_t{6} << 20}) {
    SCOPED_TRACE(size);
    ScratchDir scratch;
    const fs::path path = scratch.path() / "page.html";
    const std::string page = largePage(size);
    writeFile(path, page);
    std::string error;
    const std::unique_ptr<const vx::PageBytes> bytes = vx::cli::readInputFile(path.string(), error);
    ASSERT_TRUE(bytes) << error;
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    EXPECT_TRUE(bytes->bytes() == page) << "the bytes read changed with the file";
  }
}

// Shortens a page to half and puts it back, again and again, on a thread of
// its own while it lives; never empty, so every state of it has a BODY.
class ShrinkingPage {
 public:
  ShrinkingPage(fs::path path, std::string page) : path_(std::move(path)), page_(std::move(page)) {
    writeFile(path_, page_);
    changer_ = std::thread([this] {
      while (!stop_.load()) {
        ::truncate(path_.c_str(), static_cast<off_t>(page_.size() / 2));
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        const int fd = ::open(path_.c_str(), O_WRONLY);
        if (fd >= 0) {
          [[maybe_unused]] const ssize_t written = ::pwrite(fd, page_.data(), page_.size(), 0);
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    });
  }
  ~ShrinkingPage() {
    stop_.store(true);
    changer_.join();
  }
  ShrinkingPage(const ShrinkingPage&) = delete;
  ShrinkingPage& operator=(const ShrinkingPage&) = delete;

 private:
  fs::path path_;
  std::string page_;
  std::atomic<bool> stop_{false};
  std::thread changer_;
};

TEST(PageFile, APageChangedWhileBuildingIsAnErrorNamingItNeverACrash) {
  ScratchDir scratch;
  const std::string page = largePage(std::size_t{1} << 20);
  const fs::path single = scratch.path() / "page.html";
  const fs::path site = scratch.path() / "site";
  fs::create_directory(site);
  for (int i = 0; i < 3; ++i) writeFile(site / ("steady" + std::to_string(i) + ".html"), page);
  const fs::path shrinking = site / "shrinking.html";

  {
    const ShrinkingPage changing(single, page);
    for (int run = 0; run < 12; ++run) {
      SCOPED_TRACE(run);
      const fs::path out = scratch.path() / "page.jsp";
      fs::remove(out);
      const RunResult r = runVxsp({"build", "--target", "jsp", "-o", out.string(), single.string()});
      ASSERT_NE(r.exitCode, -1) << "vxsp ended by a signal";
      if (r.exitCode == 0) continue;
      EXPECT_EQ(r.exitCode, 2) << r.err;
      EXPECT_NE(r.err.find("cannot read '" + single.string() + "': the file changed while it was read"),
                std::string::npos)
          << r.err;
      EXPECT_FALSE(fs::exists(out));
    }
  }
  {
    const ShrinkingPage changing(shrinking, page);
    for (int run = 0; run < 4; ++run) {
      SCOPED_TRACE(run);
      const fs::path out = scratch.path() / ("out" + std::to_string(run));
      const RunResult r = runVxsp({"build", "--target", "js", "-j", "2", "-o", out.string(), site.string()});
      ASSERT_NE(r.exitCode, -1) << "vxsp ended by a signal";
      // The steady pages are built whatever became of the changing one, and
      // the summary counts them.
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(fs::exists(out / ("steady" + std::to_string(i) + ".zhtml"))) << r.err;
      if (r.exitCode == 0) {
        EXPECT_NE(r.err.find("4 pages written, 0 unchanged in "), std::string::npos) << r.err;
        continue;
      }
      EXPECT_EQ(r.exitCode, 1) << r.err;
      EXPECT_NE(r.err.find("failed '" + shrinking.string() + "': cannot read '" + shrinking.string() +
                           "': the file changed while it was read"),
                std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find("3 pages written, 0 unchanged, 1 failed in "), std::string::npos) << r.err;
    }
  }
}

}  // namespace
