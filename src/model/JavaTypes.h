#pragma once
// What the JSP target makes of Java type names, in tables: the runtime class
// and cast of a page variable by its declared type, and the lines that
// convert between a bound form control's own value and the value it is bound
// to, by that value's type (the binding methods getBindValue and
// setBindValue of a control class).
#include <span>
#include <string_view>

#include "platform/TextBuilder.h"

namespace vx {

// What the JSP statements of a page variable make of its type field.
struct JavaTypeRow {
  std::u16string_view type;
  std::u16string_view runtimeClass;
  // Whether the initial value is cast, and to what: the object row casts to
  // the type field itself, even when that field is empty.
  bool hasCast;
  std::u16string_view cast;
  // Stands in for an empty initial value, so that the generated Java compiles
  // (a bare ", " or ", (byte)" argument would not). Strings keep the empty
  // literal; a char gets the NUL character; objects get null.
  std::u16string_view emptyValue;
};

// The first row whose type equals `type` exactly; any other text (the empty
// one included) is an object type whose cast is the text itself.
JavaTypeRow javaTypeOf(std::u16string_view type) noexcept;

// The type of a form control's own value in generated code: boolean for a
// check box, String for every other control.
enum class ValueKind { String, Boolean };

// A conversion line of a binding to a component object's property, inside the
// try block of the binding method: `component` is the component object's
// name, `accessor` the getter (getBindValue) or setter (setBindValue), `type`
// the bound value's type.
using ComponentConversion = NamedFormatString<u"component", u"accessor", u"type">;
// A conversion line of a binding to a member of the page object.
using PageConversion = NamedFormatString<u"member">;

// The lines of both binding methods for a control whose own value is of
// `valueKind` and a bound value of one of `valueTypes` (none listed: any
// other type).
template <class Conversion>
struct BindingConversion {
  ValueKind valueKind;
  std::span<const std::u16string_view> valueTypes;
  Conversion get;
  Conversion set;
};

// The conversion for a component property binding. "String" matches without
// regard to case, every other type name exactly.
const BindingConversion<ComponentConversion>& componentBindingConversion(ValueKind valueKind,
                                                                         std::u16string_view valueType) noexcept;
// The conversion for a binding to a page member whose declared type is
// `declaredType` (empty when the member is no page variable). Every type name
// matches exactly.
const BindingConversion<PageConversion>& pageBindingConversion(ValueKind valueKind,
                                                               std::u16string_view declaredType) noexcept;

}  // namespace vx
