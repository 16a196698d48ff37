// Fuzzes the link argument text. The input is read as UTF-16 (little-endian
// pairs of bytes). Whatever a link argument collection reads, it must write a
// text that a new collection reads back without fault and writes the same
// again; both collections then hold the same arguments, so every form of
// their code is the same, and each redirect opens with that text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "links/LinkArg.h"

namespace {

using vx::BStr;
using vx::CLinkArgCollection;
using Member = vx::HRESULT (CLinkArgCollection::*)(BStr*) noexcept;

std::u16string text(CLinkArgCollection& links, Member member) {
  BStr out;
  if ((links.*member)(&out) != vx::S_OK) std::abort();
  return out.release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string input(size / 2, u'\0');
  for (std::size_t i = 0; i < input.size(); ++i) {
    input[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }

  vx::ComPtr<CLinkArgCollection> links = vx::make<CLinkArgCollection>();
  if (links->put_destination(BStr(u"next.jsp")) != vx::S_OK) std::abort();
  links->Read(BStr(input));  // any status: what was read before a fault stays
  const std::u16string written = text(*links, &CLinkArgCollection::Write);

  vx::ComPtr<CLinkArgCollection> again = vx::make<CLinkArgCollection>();
  if (again->put_destination(BStr(u"next.jsp")) != vx::S_OK) std::abort();
  if (again->Read(BStr(written)) != vx::S_OK) std::abort();
  if (again->length() != links->length()) std::abort();
  if (text(*again, &CLinkArgCollection::Write) != written) std::abort();

  for (Member member : {&CLinkArgCollection::GenerateJSP, &CLinkArgCollection::GenerateJavaScript,
                        &CLinkArgCollection::GenerateServerJava, &CLinkArgCollection::GenerateServerJavaScript}) {
    const std::u16string generated = text(*links, member);
    if (text(*again, member) != generated) std::abort();
    if (member == &CLinkArgCollection::GenerateServerJava || member == &CLinkArgCollection::GenerateServerJavaScript) {
      if (generated.rfind(u"// {{ REDIRECT(\"next.jsp\",\"" + written + u"\")\r\n", 0) != 0) std::abort();
    }
  }
  return 0;
}
