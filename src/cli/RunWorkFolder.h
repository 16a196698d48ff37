#pragma once
// Where `vxsp run` keeps a site's work folder when --work names none, and the
// address it leaves there while it serves the site, so that other tools (the
// studio) can link to the running pages.
#include <filesystem>
#include <string>

namespace vx::cli {

// $XDG_STATE_HOME/vxserverpage/run/NAME-HASH (~/.local/state without it),
// HASH from the site folder's absolute path, so each site keeps its own; the
// server JavaScript target's is NAME-HASH-js, so both targets of one site can
// be served side by side.
std::filesystem::path defaultWorkFolder(const std::filesystem::path& site, bool serverJavaScript = false);

// The file in a work folder that holds the address `vxsp run` serves at.
std::filesystem::path servedAddressFile(const std::filesystem::path& work);

// The address `vxsp run` serves the site folder `site` at from its default
// work folder ("http://127.0.0.1:PORT/"); empty when it does not serve it, or
// the file holds anything but such an address.
std::string servedAddressOf(const std::filesystem::path& site);

// Writes the address into the work folder (whole, replacing the last one) for
// as long as the object lives, and removes it then.
class ServedAddress {
 public:
  explicit ServedAddress(std::filesystem::path work) : file_(servedAddressFile(work)) {}
  ~ServedAddress();
  ServedAddress(const ServedAddress&) = delete;
  ServedAddress& operator=(const ServedAddress&) = delete;

  void set(const std::string& url);

 private:
  std::filesystem::path file_;
};

}  // namespace vx::cli
