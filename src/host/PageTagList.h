#pragma once

// The tag list of the page services (ITagList) and the tag definitions it
// hands out. Any non-empty tag name has a definition (custom tags included);
// a definition is its name as asked for, which an element given that
// definition takes as its tag name.

#include <string>

#include "hostapi/HostInterfaces.h"

namespace vx {

class CPageTagList final : public Implements<CPageTagList, ITagList> {
 public:
  CPageTagList() = default;
  // E_POINTER for a null out-argument, E_INVALIDARG for an empty name.
  HRESULT GetTagDefinition(const BStr& tagName, ITagDefinition** definition) noexcept override;

 private:
  ~CPageTagList() override = default;
};

class CPageTagDefinition final : public Implements<CPageTagDefinition, ITagDefinition> {
 public:
  explicit CPageTagDefinition(std::u16string name) : name_(std::move(name)) {}
  HRESULT GetName(BStr* tagName) noexcept override;

 private:
  ~CPageTagDefinition() override = default;

  std::u16string name_;
};

}  // namespace vx
