#pragma once
// What a form control is, decided in one place from its tag name, its TYPE
// (INPUT) and its CLASSID (OBJECT), and the runtime class each script target
// creates for it. Also the control's name and the two tests the scan uses.
#include <optional>
#include <string>
#include <string_view>

#include "controls/FormControl.h"

namespace vx {

inline constexpr std::u16string_view kServerScriptableAttribute = u"VXSERVERSCRIPTABLE";
inline constexpr std::u16string_view kStaticTextClassId = u"clsid:A5A5B607-0000-4F8F-8F8F-EE26883CAA52";
inline constexpr std::u16string_view kTabulaClassId = u"clsid:A5A59498-0000-4F8E-AD9F-5CABEF2002A3";

enum class ControlKind {
  Text,          // INPUT, TYPE "text" or no TYPE
  Hidden,        // INPUT "hidden"
  Password,      // INPUT "password"
  InputButton,   // INPUT "button", "submit" or "reset"
  CheckBox,      // INPUT "checkbox"
  RadioGroup,    // INPUT "radio": one control per group of one name
  Image,         // INPUT "image"
  File,          // INPUT "file"
  OtherInput,    // INPUT of any other TYPE
  Button,        // BUTTON
  TextArea,      // TEXTAREA
  Select,        // SELECT
  Link,          // A
  StaticText,    // OBJECT of the static text class
  Tabula,        // OBJECT of the Tabula class
  Unknown,       // any other tag or OBJECT, or a control without tag name or name
};

// Runtime classes of a kind in generated code.
struct ControlKindClasses {
  std::u16string_view jsp;
  // Server JavaScript: the class created for the control, none when the page
  // creates none (or leaves it to a factory function).
  std::optional<std::u16string_view> js;
  // Server JavaScript: the control is made by its own creation function.
  bool jsFactory = false;
};
const ControlKindClasses& controlKindClasses(ControlKind kind) noexcept;

// Classification from the tag's texts; nullopt for a missing tag name,
// TYPE or CLASSID. Names and values compare without regard to case.
ControlKind classifyControl(std::optional<std::u16string_view> tagName, std::optional<std::u16string_view> type,
                            std::optional<std::u16string_view> classId) noexcept;
// Classification of a record; a record without control name is Unknown.
// AutomationError(E_POINTER) when the record has no element.
ControlKind controlKind(const CFormControl& control);

// The value of NAME when present (also when empty), else of ID; nullopt when
// neither is present. Generated code uses the empty text for nullopt.
// AutomationError(E_POINTER) when the record has no element.
std::optional<std::u16string> GetControlName(const CFormControl& control);

// INPUT with TYPE "radio". A missing tag name or TYPE gives false.
bool isRadio(const CFormControl& control);
// OBJECT with the Tabula CLASSID.
bool isTabulaObject(const CFormControl& control);

}  // namespace vx
