/*
 * Draws the progress line and writes it to the descriptor given at construction. update measures
 * the time since construction, asks the terminal for its width, renders the line and writes it
 * after a carriage return, followed by an erase to the end of the line. clear erases the line the
 * same way, but only once update has drawn something; the destructor calls clear.
 */
#include "cli/ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/FileDescriptor.h"

namespace vx::cli {
namespace {

// The escape that erases from the cursor to the end of the line, so that a shorter line leaves
// nothing of the longer one it overwrites.
constexpr std::string_view kEraseToEndOfLine = "\x1b[K";

std::size_t terminalWidth(int fd) {
  struct winsize size {};
  // 80 columns when the descriptor is not a terminal or reports zero columns.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

std::string timeLeft(double seconds) {
  // Rounded up, so 59.2 s shows as "1 min 0 s left", and 3725 s as "1 h 2 min left".
  const long whole = std::lround(std::ceil(seconds));
  if (whole < 60) return std::to_string(whole) + " s left";
  if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s left";
  return std::to_string(whole / 3600) + " h " + std::to_string(whole % 3600 / 60) + " min left";
}

}  // namespace

bool isTerminal(int fd) noexcept { return ::isatty(fd) == 1; }

ProgressBar::ProgressBar(int fd, std::size_t total)
    : fd_(fd), total_(total), start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() { clear(); }

std::string ProgressBar::render(std::size_t done, std::size_t total, double elapsedSeconds, std::size_t width) {
  char counts[128];
  const double rate = elapsedSeconds > 0 ? static_cast<double>(done) / elapsedSeconds : 0;
  std::snprintf(counts, sizeof counts, "  %zu/%zu pages  %.1f pages/s", done, total, rate);
  std::string tail = counts;
  if (done > 0 && done < total && rate > 0) tail += "  " + timeLeft(static_cast<double>(total - done) / rate);

  // The bar takes what the figures leave of the line, within bounds.
  constexpr std::size_t kBrackets = 2;
  // With width 80 and a 40-character tail this leaves 80 - 40 - 2 - 1 = 37 columns; the extra
  // column keeps the line below the last one.
  const std::size_t room = width > tail.size() + kBrackets ? width - tail.size() - kBrackets - 1 : 0;
  // No bar at all under 10 columns; never wider than 40.
  const std::size_t barWidth = room < 10 ? 0 : (room > 40 ? 40 : room);
  std::string line;
  if (barWidth > 0) {
    // A total of 0 draws a full bar and avoids dividing by zero; 120 of 300 on a 40-column bar
    // fills 16.
    const std::size_t filled = total == 0 ? barWidth : barWidth * done / total;
    line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "]";
  }
  line += tail;
  // Figures too long for the line are cut to width - 1 columns.
  if (line.size() >= width) line.resize(width > 0 ? width - 1 : 0);
  return line;
}

void ProgressBar::update(std::size_t done) {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const std::string line = "\r" + render(done, total_, elapsed, terminalWidth(fd_)) + std::string(kEraseToEndOfLine);
  writeAll(fd_, line);  // a bar that cannot be drawn is not worth a failure
  drawn_ = true;
}

void ProgressBar::clear() {
  if (!drawn_) return;
  writeAll(fd_, "\r" + std::string(kEraseToEndOfLine));
  drawn_ = false;
}

}  // namespace vx::cli
