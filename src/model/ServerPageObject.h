#pragma once
// The common part of every page object (variable, parameter, component object,
// server event): its name, the collection that holds it, and the operations
// each kind fills in for the object model text. The generated code of the
// objects is written by their collections, section by section.
#include <string>
#include <string_view>

#include "platform/Dispatch.h"
#include "platform/TextBuilder.h"

namespace vx {

class CServerPageObjectsCollection;
class ModelTextReader;

class CServerPageObject {
 public:
  CServerPageObject(const CServerPageObject&) = delete;
  CServerPageObject& operator=(const CServerPageObject&) = delete;

  // The stored name, exactly as given (no unescaping).
  const std::u16string& name() const noexcept { return name_; }

  // Renames the object when the new name is free in the page. An object without
  // owner, or a name in use (the current one included), changes nothing.
  void rename(std::u16string_view newName);

  // The object's dispatch interface, for the collection's `item`.
  virtual IDispatch* dispatchInterface() noexcept = 0;

  // Appends the object's record to the object model text. Default: nothing.
  virtual void writeRecord(TextBuilder& out);
  // Reads the record's fields; the reader stands behind the keyword and "(".
  // Default: reads nothing and succeeds.
  virtual HRESULT readRecord(ModelTextReader& reader);

 protected:
  explicit CServerPageObject(CServerPageObjectsCollection* owner = nullptr, std::u16string name = {})
      : name_(std::move(name)), owner_(owner) {}
  virtual ~CServerPageObject() = default;

  // Writes the name as a quoted field. Writing removes double quotes from the
  // stored name; the page's name registry follows, so that the name the
  // object now bears is the one registered.
  void writeNameField(TextBuilder& out);
  // Reads the name as a quoted field. The object enters the page's name
  // registry once its whole record is read; the registry starts fetching the
  // name's place now, so that reading the rest of the record hides the wait.
  HRESULT readNameField(ModelTextReader& reader);

  std::u16string name_;

 private:
  friend class CServerPageObjectsCollection;
  // Cleared when the collection lets go of the object; a client may still hold it.
  CServerPageObjectsCollection* owner_;
};

}  // namespace vx
