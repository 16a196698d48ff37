/*
 * Holds the table of what generation needs per control kind, and the classification of a control
 * from its tag name, TYPE and CLASSID. classifyControl compares the tag name without regard to
 * case. An INPUT goes through classifyInput's table of TYPE rows, and an OBJECT is matched by its
 * CLASSID. Any other tag, or a missing tag name, lands on Unknown. controlKindInfo indexes kKinds
 * directly by the enum value, and a compile-time check keeps this valid by requiring row i to hold
 * kind i. Kinds share event arrays through spans, so every INPUT kind, TEXTAREA and SELECT point
 * at the same arrays.
 */
#include "controls/ControlKind.h"

#include <array>

#include "platform/TextCompare.h"

namespace vx {

namespace {

// Events of INPUT (every TYPE), TEXTAREA and SELECT; the checkbox has its own
// JSP signatures and no ServerAction there.
constexpr ControlEvent kJspInputEvents[] = {
    {u"Validate", u"boolean Validate(String sNewValue)"},
    {u"ValidationError", u"void ValidationError(String sNewValue)"},
    {u"ItemChanged", u"void ItemChanged()"},
    {u"ServerAction", u"void ServerAction()"},
};
// The checkbox's JSP handlers take a boolean, which agrees with the ValueKind::Boolean in its row.
// It has no ServerAction entry.
constexpr ControlEvent kJspCheckBoxEvents[] = {
    {u"Validate", u"boolean Validate(boolean bNewValue)"},
    {u"ValidationError", u"void ValidationError(boolean bNewValue)"},
    {u"ItemChanged", u"void ItemChanged()"},
};
// Static text supports only the ServerAction event.
constexpr ControlEvent kJspStaticTextEvents[] = {{u"ServerAction", u"void ServerAction()"}};
// The Tabula's JSP handlers. OnDBError is the only one with several parameters, five in all.
constexpr ControlEvent kJspTabulaEvents[] = {
    {u"BeforeRetrieve", u"boolean BeforeRetrieve()"},
    {u"AfterRetrieve", u"void AfterRetrieve(int numRows)"},
    {u"BeforeUpdate", u"boolean BeforeUpdate()"},
    {u"AfterUpdate", u"void AfterUpdate()"},
    {u"Validate", u"boolean Validate()"},
    {u"ValidationError", u"void ValidationError()"},
    {u"BeforeAction", u"boolean BeforeAction()"},
    {u"AfterAction", u"void AfterAction()"},
    {u"OnDBError", u"boolean OnDBError(int sqlDBCode, String sqlErrText, String sqlSyntax, String buffer, int row)"},
};

// The server JavaScript signatures carry no types. The checkbox's row uses these same events,
// although its JSP events differ.
constexpr ControlEvent kJsInputEvents[] = {
    {u"Validate", u"Validate(sNewValue)"},
    {u"ValidationError", u"ValidationError(sNewValue)"},
    {u"ItemChanged", u"ItemChanged()"},
    {u"ServerAction", u"ServerAction()"},
};
// Static text again has only ServerAction, matching its JSP list.
constexpr ControlEvent kJsStaticTextEvents[] = {{u"ServerAction", u"ServerAction()"}};
// The Create event's function is the Tabula's creation function.
constexpr ControlEvent kJsTabulaEvents[] = {
    {u"Create", u"__Create(name)"},
    {u"BeforeBinding", u"BeforeBinding()"},
    {u"BeforeRetrieve", u"BeforeRetrieve()"},
    {u"AfterRetrieve", u"AfterRetrieve(numRows)"},
    {u"BeforeUpdate", u"BeforeUpdate()"},
    {u"AfterUpdate", u"AfterUpdate()"},
    {u"Validate", u"Validate()"},
    {u"ValidationError", u"ValidationError()"},
    {u"BeforeAction", u"BeforeAction()"},
    {u"AfterAction", u"AfterAction()"},
    {u"OnDBError", u"OnDBError(sqlDBCode, sqlErrText, sqlSyntax, buffer, row)"},
};

// This empty span serves the kinds without server events: Button, Link, UnknownObject and Unknown.
constexpr std::span<const ControlEvent> kNoEvents{};
// A short alias for the value kind of all rows but CheckBox.
constexpr auto S = ValueKind::String;

// One row per kind, in declaration order: label, JSP class, server JavaScript
// class (none: no class is created), made by its creation function, value
// kind, may have a JSP control subclass, JSP events, server JavaScript events.
constexpr std::array<ControlKindInfo, 17> kKinds{{
    {ControlKind::Text, "text", u"VXTextClass", u"VXTextClass", false, S, true, kJspInputEvents, kJsInputEvents},
    {ControlKind::Hidden, "hidden", u"VXHiddenClass", u"VXTextClass", false, S, true, kJspInputEvents, kJsInputEvents},
    {ControlKind::Password, "password", u"VXPasswordClass", u"VXPasswordClass", false, S, true, kJspInputEvents,
     kJsInputEvents},
    {ControlKind::InputButton, "input button", u"VXButtonClass", u"VXButtonClass", false, S, true, kJspInputEvents,
     kJsInputEvents},
    {ControlKind::CheckBox, "checkbox", u"VXCheckBoxClass", u"VXCheckBoxClass", false, ValueKind::Boolean, true,
     kJspCheckBoxEvents, kJsInputEvents},
    {ControlKind::RadioGroup, "radio group", u"VXRadioGroupClass", u"VXRadioGroupClass", false, S, true,
     kJspInputEvents, kJsInputEvents},
    {ControlKind::Image, "image", u"VXImageClass", u"VXImageClass", false, S, true, kJspInputEvents, kJsInputEvents},
    {ControlKind::File, "file", u"VXFileClass", std::nullopt, false, S, true, kJspInputEvents, kJsInputEvents},
    {ControlKind::OtherInput, "other input", u"VXUnknownClass", std::nullopt, false, S, true, kJspInputEvents,
     kJsInputEvents},
    {ControlKind::Button, "button", u"VXButtonControl", std::nullopt, false, S, false, kNoEvents, kNoEvents},
    {ControlKind::TextArea, "textarea", u"VXTextAreaClass", u"VXTextAreaClass", false, S, true, kJspInputEvents,
     kJsInputEvents},
    {ControlKind::Select, "select", u"VXDropDownListClass", u"VXDropDownListClass", false, S, true, kJspInputEvents,
     kJsInputEvents},
    {ControlKind::Link, "link", u"VXLinkClass", u"VXLinkClass", true, S, false, kNoEvents, kNoEvents},
    {ControlKind::StaticText, "static text", u"VXStaticTextClass", u"VXStaticTextClass", false, S, true,
     kJspStaticTextEvents, kJsStaticTextEvents},
    {ControlKind::Tabula, "tabula", u"VXWebTabulaClass", std::nullopt, true, S, true, kJspTabulaEvents,
     kJsTabulaEvents},
    {ControlKind::UnknownObject, "unknown", u"VXUnknownClass", std::nullopt, false, S, false, kNoEvents, kNoEvents},
    {ControlKind::Unknown, "unknown", u"VXUnknownClass", std::nullopt, false, S, false, kNoEvents, kNoEvents},
}};

// Checks that row i holds the kind whose enum value is i. For example, if the Hidden and Password
// rows were swapped, i = 1 would find Password (value 2) and the check would return false.
constexpr bool rowsFollowKinds() {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
  }
  return true;
}
// The build breaks when the rows are reordered. This is what lets controlKindInfo index by enum
// value without searching.
static_assert(rowsFollowKinds(), "kKinds must list every ControlKind in declaration order");

// The INPUT TYPEs that have a kind of their own, with what each says beyond
// its kind; any other TYPE is OtherInput.
ControlClassification classifyInput(std::u16string_view type) noexcept {
  struct TypeRow {
    std::u16string_view type;
    ControlKind kind;
    InputTypeFacts facts;
  };
  // kPlain has both facts false. It serves every TYPE except "button" and "submit".
  constexpr InputTypeFacts kPlain{};
  // "button" sets only showsAsButton and "submit" sets both flags. "reset" is also an InputButton
  // but sets neither flag, so it is neither shown as a button nor made to submit.
  static constexpr TypeRow kTypes[] = {
      {u"text", ControlKind::Text, kPlain},
      {u"hidden", ControlKind::Hidden, kPlain},
      {u"password", ControlKind::Password, kPlain},
      {u"button", ControlKind::InputButton, {.showsAsButton = true}},
      {u"submit", ControlKind::InputButton, {.showsAsButton = true, .submits = true}},
      {u"reset", ControlKind::InputButton, kPlain},
      {u"checkbox", ControlKind::CheckBox, kPlain},
      {u"radio", ControlKind::RadioGroup, kPlain},
      {u"image", ControlKind::Image, kPlain},
      {u"file", ControlKind::File, kPlain},
  };
  // The first row that matches wins, and the comparison ignores case. For example, "SUBMIT" gives
  // InputButton with submits true.
  for (const TypeRow& row : kTypes) {
    if (equalsNoCase(type, row.type)) return {row.kind, row.facts};
  }
  // An unlisted TYPE gives OtherInput with both facts false, for example "date". So does a TYPE
  // that is present but empty.
  return {ControlKind::OtherInput, {}};
}

}  // namespace

// Indexes the table by the enumerator's value. The static_assert above guarantees the row found is
// the kind's own.
const ControlKindInfo& controlKindInfo(ControlKind kind) noexcept { return kKinds[static_cast<std::size_t>(kind)]; }

ControlClassification classifyControl(std::optional<std::u16string_view> tagName,
                                      std::optional<std::u16string_view> type,
                                      std::optional<std::u16string_view> classId) noexcept {
  // With no tag name there is nothing to classify, so the result is Unknown.
  if (!tagName) return {ControlKind::Unknown, {}};
  const std::u16string_view tag = *tagName;
  // A missing TYPE counts as "text", so a bare INPUT becomes Text. A present but empty TYPE
  // matches no row and becomes OtherInput.
  if (equalsNoCase(tag, u"INPUT")) return classifyInput(type.value_or(u"text"));
  if (equalsNoCase(tag, u"BUTTON")) return {ControlKind::Button, {}};
  if (equalsNoCase(tag, u"TEXTAREA")) return {ControlKind::TextArea, {}};
  if (equalsNoCase(tag, u"SELECT")) return {ControlKind::Select, {}};
  if (equalsNoCase(tag, u"A")) return {ControlKind::Link, {}};
  if (equalsNoCase(tag, u"OBJECT")) {
    // The CLASSID comparison ignores case. An OBJECT with no CLASSID, or with any other class,
    // falls through to UnknownObject.
    if (classId && equalsNoCase(*classId, kStaticTextClassId)) return {ControlKind::StaticText, {}};
    if (classId && equalsNoCase(*classId, kTabulaClassId)) return {ControlKind::Tabula, {}};
    return {ControlKind::UnknownObject, {}};
  }
  // Every other tag, such as DIV, is Unknown.
  return {ControlKind::Unknown, {}};
}

}  // namespace vx
