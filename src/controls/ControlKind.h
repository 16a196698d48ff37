#pragma once
// What a form control is, decided once by the scan from its tag name, its TYPE
// (INPUT) and its CLASSID (OBJECT), and what generation needs to know of each
// kind, in one table.
#include <optional>
#include <span>
#include <string_view>

#include "model/JavaTypes.h"  // ValueKind

namespace vx {

inline constexpr std::u16string_view kServerScriptableAttribute = u"VXSERVERSCRIPTABLE";
inline constexpr std::u16string_view kStaticTextClassId = u"clsid:A5A5B607-0000-4F8F-8F8F-EE26883CAA52";
inline constexpr std::u16string_view kTabulaClassId = u"clsid:A5A59498-0000-4F8E-AD9F-5CABEF2002A3";

enum class ControlKind {
  Text,           // INPUT, TYPE "text" or no TYPE
  Hidden,         // INPUT "hidden"
  Password,       // INPUT "password"
  InputButton,    // INPUT "button", "submit" or "reset"
  CheckBox,       // INPUT "checkbox"
  RadioGroup,     // INPUT "radio": one control per group of one name
  Image,          // INPUT "image"
  File,           // INPUT "file"
  OtherInput,     // INPUT of any other TYPE
  Button,         // BUTTON
  TextArea,       // TEXTAREA
  Select,         // SELECT
  Link,           // A
  StaticText,     // OBJECT of the static text class
  Tabula,         // OBJECT of the Tabula class
  UnknownObject,  // OBJECT of any other class or without CLASSID
  Unknown,        // any other tag, a tag without tag name, or a control without name (kept last)
};

// A server event of a kind: the tag attribute that holds the handler's script,
// and the signature of the handler generated for it.
struct ControlEvent {
  std::u16string_view attribute;
  std::u16string_view signature;
};

struct ControlKindInfo {
  ControlKind kind;
  std::string_view label;  // how `vxsp controls` names the kind
  std::u16string_view jspClass;
  // Server JavaScript: the class created for the control; none when the page
  // creates none (or leaves it to a creation function).
  std::optional<std::u16string_view> jsClass;
  // Server JavaScript: the control is made by its own creation function.
  bool jsFactory;
  ValueKind valueKind;
  // Whether a control of the kind can have a JSP control subclass (whether it
  // has one depends on its tag's attributes).
  bool mayHaveJspClass;
  // The events the kind supports, in the order their handlers are written.
  std::span<const ControlEvent> jspEvents;
  std::span<const ControlEvent> jsEvents;
};
const ControlKindInfo& controlKindInfo(ControlKind kind) noexcept;

// What an INPUT's TYPE says beyond its kind: the three TYPEs of InputButton
// differ in what a click on the served page does.
struct InputTypeFacts {
  // "button" and "submit": the served page shows the button as TYPE "button",
  // and the JSP page presses the server button from its click handler.
  bool showsAsButton = false;
  // "submit": the server JavaScript page presses the server button on every
  // click, with or without a ServerAction handler.
  bool submits = false;
};

// A control's kind and, for an INPUT, the facts of its TYPE: what generation
// asks instead of reading the tag again.
struct ControlClassification {
  ControlKind kind = ControlKind::Unknown;
  InputTypeFacts inputType;
};

// Classification from the tag's texts; nullopt for a missing tag name, TYPE
// or CLASSID. Names and values compare without regard to case. A control
// without name is Unknown whatever its tag (the scan sees to that).
ControlClassification classifyControl(std::optional<std::u16string_view> tagName,
                                      std::optional<std::u16string_view> type,
                                      std::optional<std::u16string_view> classId) noexcept;

}  // namespace vx
