#pragma once
// Our own registry of in-process automation modules: the platform's class
// registration keys (class identifiers, ProgIDs, type libraries), kept in one
// small text file that modules write when they register and that clients read
// to find the module of a class.
//
// File format (UTF-8, one key per line; blank lines and lines starting with
// "#" are comments):
//
//   [CLSID\{A5A50717-0000-43CE-B710-87D698556C44}\InprocServer32] @="/opt/vx/libvxserverpage.so"
//   ThreadingModel="Apartment"
//
// The key's path, relative to the platform's class root, stands between
// square brackets; its values follow, separated by blanks, each NAME="DATA".
// The name "@" is the key's default value; other names are runs of letters,
// digits, "_", "." and "-". Inside the double quotes a backslash escapes a
// double quote, a backslash, and a line feed (\n). A key may have no values.
// Key paths and value names compare without regard to ASCII case, as on the
// platform; a key's line keeps its place in the file when it is changed.
// Comments are not kept when a registration writes the file anew.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"

namespace vx {

// The keys of a registry, in memory.
class RegistryKeys {
 public:
  // Sets a value of `key` ("" or "@" for the default value), creating the key.
  // False (and nothing changed) for a key path or value name that the file
  // format cannot hold.
  bool setValue(std::string_view key, std::string_view name, std::string_view data);
  // A value of `key` ("" or "@" for the default value); empty when the key or
  // the value does not exist.
  std::optional<std::string> value(std::string_view key, std::string_view name = {}) const;
  bool hasKey(std::string_view key) const;
  // Whether any key lies below `key`.
  bool hasSubkeys(std::string_view key) const;
  // Removes `key` and every key below it; false when there was none.
  bool removeTree(std::string_view key);
  // The key paths, in file order.
  std::vector<std::string> keyPaths() const;
  bool empty() const noexcept { return keys_.empty(); }

  // The file form, with a comment at the top that describes the format.
  std::string text() const;
  // Reads the file form. False for a malformed text, with `errorLine` (from 1)
  // set to the offending line; `out` is then left unchanged.
  static bool parse(std::string_view text, RegistryKeys* out, std::size_t* errorLine = nullptr);

 private:
  struct Value {
    std::string name;  // "@" for the default value
    std::string data;
  };
  struct Key {
    std::string path;
    std::vector<Value> values;
  };
  Key* find(std::string_view key);
  const Key* find(std::string_view key) const;

  std::vector<Key> keys_;
};

// Where the registry lives: $VXSP_REGISTRY when set and not empty, else
// "vxserverpage/registry" in the XDG configuration folder ($XDG_CONFIG_HOME,
// else ~/.config).
std::string registryPath();

// Reads the registry at `path`. A file that does not exist is an empty
// registry; one that cannot be read or is malformed answers REGDB_E_READREGDB.
HRESULT readRegistry(const std::string& path, RegistryKeys* out);

// Changes the registry at `path`: under an exclusive lock on "PATH.lock" (so
// that two registrations at once lose nothing), reads the file, lets `edit`
// change the keys, and when anything changed writes the whole file anew
// through a temporary file renamed over it (so that a reader never sees half a
// file). A failing `edit` leaves the file as it was and its status is
// answered; an unreadable registry answers REGDB_E_READREGDB, one that cannot
// be written (nor its folder made) REGDB_E_WRITEREGDB.
HRESULT updateRegistry(const std::string& path, const std::function<HRESULT(RegistryKeys&)>& edit);

}  // namespace vx
