#pragma once
// A one-line progress bar drawn on a terminal, redrawn in place:
//   [##########..........]  120/300 pages  85.2 pages/s  2 s left
// Debian packages no C++ progress bar library that fits, so the drawing lives
// here, in one small file. The caller decides whether to draw at all
// (isTerminal) and from which one thread.
#include <chrono>
#include <cstddef>
#include <string>

namespace vx::cli {

// Whether the descriptor is a terminal.
bool isTerminal(int fd) noexcept;

class ProgressBar {
 public:
  ProgressBar(int fd, std::size_t total);
  ~ProgressBar();  // erases the line
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Redraws the bar for `done` items of the total.
  void update(std::size_t done);
  // Erases the bar's line, so that the next text starts on a clean line.
  void clear();

  // The bar's text for `done` of `total` after `elapsedSeconds`, at most
  // `width` columns wide (without the carriage return and erase).
  static std::string render(std::size_t done, std::size_t total, double elapsedSeconds, std::size_t width);

 private:
  int fd_;
  std::size_t total_;
  std::chrono::steady_clock::time_point start_;
  bool drawn_ = false;
};

}  // namespace vx::cli
