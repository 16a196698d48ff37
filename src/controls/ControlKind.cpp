#include "controls/ControlKind.h"

#include <array>

#include "hostapi/HostDocument.h"

namespace vx {

namespace {

struct KindRow {
  ControlKind kind;
  ControlKindClasses classes;
};

// Runtime classes per kind: JSP, then server JavaScript (none: no class is
// created; factory: the control's own creation function makes it).
constexpr std::array<KindRow, 16> kKindRows{{
    {ControlKind::Text, {u"VXTextClass", u"VXTextClass"}},
    {ControlKind::Hidden, {u"VXHiddenClass", u"VXTextClass"}},
    {ControlKind::Password, {u"VXPasswordClass", u"VXPasswordClass"}},
    {ControlKind::InputButton, {u"VXButtonClass", u"VXButtonClass"}},
    {ControlKind::CheckBox, {u"VXCheckBoxClass", u"VXCheckBoxClass"}},
    {ControlKind::RadioGroup, {u"VXRadioGroupClass", u"VXRadioGroupClass"}},
    {ControlKind::Image, {u"VXImageClass", u"VXImageClass"}},
    {ControlKind::File, {u"VXFileClass", std::nullopt}},
    {ControlKind::OtherInput, {u"VXUnknownClass", std::nullopt}},
    {ControlKind::Button, {u"VXButtonControl", std::nullopt}},
    {ControlKind::TextArea, {u"VXTextAreaClass", u"VXTextAreaClass"}},
    {ControlKind::Select, {u"VXDropDownListClass", u"VXDropDownListClass"}},
    {ControlKind::Link, {u"VXLinkClass", u"VXLinkClass", true}},
    {ControlKind::StaticText, {u"VXStaticTextClass", u"VXStaticTextClass"}},
    {ControlKind::Tabula, {u"VXWebTabulaClass", std::nullopt, true}},
    {ControlKind::Unknown, {u"VXUnknownClass", std::nullopt}},
}};

constexpr bool rowsFollowKinds() {
  for (std::size_t i = 0; i < kKindRows.size(); ++i) {
    if (static_cast<std::size_t>(kKindRows[i].kind) != i) return false;
  }
  return true;
}
static_assert(rowsFollowKinds(), "kKindRows must list every ControlKind in declaration order");

ControlKind classifyInput(std::u16string_view type) noexcept {
  struct TypeRow {
    std::u16string_view type;
    ControlKind kind;
  };
  static constexpr TypeRow kTypes[] = {
      {u"text", ControlKind::Text},          {u"hidden", ControlKind::Hidden},
      {u"password", ControlKind::Password},  {u"button", ControlKind::InputButton},
      {u"submit", ControlKind::InputButton}, {u"reset", ControlKind::InputButton},
      {u"checkbox", ControlKind::CheckBox},  {u"radio", ControlKind::RadioGroup},
      {u"image", ControlKind::Image},        {u"file", ControlKind::File},
  };
  for (const TypeRow& row : kTypes) {
    if (equalsNoCase(type, row.type)) return row.kind;
  }
  return ControlKind::OtherInput;
}

bool isTag(const std::optional<std::u16string>& tagName, std::u16string_view expected) noexcept {
  return tagName && equalsNoCase(*tagName, expected);
}

}  // namespace

const ControlKindClasses& controlKindClasses(ControlKind kind) noexcept {
  return kKindRows[static_cast<std::size_t>(kind)].classes;
}

ControlKind classifyControl(std::optional<std::u16string_view> tagName, std::optional<std::u16string_view> type,
                            std::optional<std::u16string_view> classId) noexcept {
  if (!tagName) return ControlKind::Unknown;
  const std::u16string_view tag = *tagName;
  if (equalsNoCase(tag, u"INPUT")) return classifyInput(type.value_or(u"text"));
  if (equalsNoCase(tag, u"BUTTON")) return ControlKind::Button;
  if (equalsNoCase(tag, u"TEXTAREA")) return ControlKind::TextArea;
  if (equalsNoCase(tag, u"SELECT")) return ControlKind::Select;
  if (equalsNoCase(tag, u"A")) return ControlKind::Link;
  if (equalsNoCase(tag, u"OBJECT") && classId) {
    if (equalsNoCase(*classId, kStaticTextClassId)) return ControlKind::StaticText;
    if (equalsNoCase(*classId, kTabulaClassId)) return ControlKind::Tabula;
  }
  return ControlKind::Unknown;
}

ControlKind controlKind(const CFormControl& control) {
  IHTMLElement& element = control.requiredElement();
  if (!GetControlName(control)) return ControlKind::Unknown;
  const std::optional<std::u16string> tagName = readTagName(element);
  const std::optional<std::u16string> type = readAttribute(element, u"TYPE");
  const std::optional<std::u16string> classId = readAttribute(element, u"CLASSID");
  return classifyControl(tagName, type, classId);
}

std::optional<std::u16string> GetControlName(const CFormControl& control) {
  IHTMLElement& element = control.requiredElement();
  if (auto name = readAttribute(element, u"NAME")) return name;
  return readAttribute(element, u"ID");
}

bool isRadio(const CFormControl& control) {
  IHTMLElement& element = control.requiredElement();
  if (!isTag(readTagName(element), u"INPUT")) return false;
  const std::optional<std::u16string> type = readAttribute(element, u"TYPE");
  return type && equalsNoCase(*type, u"RADIO");
}

bool isTabulaObject(const CFormControl& control) {
  IHTMLElement& element = control.requiredElement();
  if (!isTag(readTagName(element), u"OBJECT")) return false;
  const std::optional<std::u16string> classId = readAttribute(element, u"CLASSID");
  return classId && equalsNoCase(*classId, kTabulaClassId);
}

}  // namespace vx
