#pragma once

// The bytes of a page as they were read, owned by the page tree for as long
// as it lives: a string, or whatever a reader of files hands over (the
// command-line tool maps the file into memory instead of copying it).

#include <string>
#include <string_view>
#include <utility>

namespace vx {

class PageBytes {
 public:
  virtual ~PageBytes() = default;
  // The same view for the object's whole life.
  virtual std::string_view bytes() const noexcept = 0;
};

class StringPageBytes final : public PageBytes {
 public:
  explicit StringPageBytes(std::string bytes) noexcept : bytes_(std::move(bytes)) {}
  std::string_view bytes() const noexcept override { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace vx
