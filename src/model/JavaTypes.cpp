/*
 * Holds the JSP target's type tables as compile-time constants and answers lookups into them.
 * javaTypeOf scans the page variable rows for an exact type name and otherwise builds an object
 * row around that name. The two binding lookups share one scan over their table, picking rows
 * first by the control's value kind, then by the bound value's type. A row that lists no types is
 * the fallback for its kind. A static check proves that each value kind ends with such a row,
 * which lets the scan return a reference without testing for null.
 */
#include "model/JavaTypes.h"

#include <array>

#include "platform/TextCompare.h"

namespace vx {

namespace {

// Matched by exact, case-sensitive name, so "string" or "Int" is not found here and becomes an
// object type. Only byte, short and float cast their initial value, each to its own type name.
constexpr std::array kJavaTypes = {
    JavaTypeRow{u"boolean", u"VXBooleanPageVariable", false, u"", u"false"},
    JavaTypeRow{u"char", u"VXCharPageVariable", false, u"", u"\\0"},
    JavaTypeRow{u"byte", u"VXBytePageVariable", true, u"byte", u"0"},
    JavaTypeRow{u"short", u"VXShortPageVariable", true, u"short", u"0"},
    JavaTypeRow{u"int", u"VXIntPageVariable", false, u"", u"0"},
    JavaTypeRow{u"long", u"VXLongPageVariable", false, u"", u"0"},
    JavaTypeRow{u"float", u"VXFloatPageVariable", true, u"float", u"0"},
    JavaTypeRow{u"double", u"VXDoublePageVariable", false, u"", u"0"},
    JavaTypeRow{u"String", u"VXStringPageVariable", false, u"", u""},
};
// Template for every type missing from the list above; javaTypeOf copies it and fills in the type
// and cast fields.
constexpr JavaTypeRow kObjectType{u"", u"VXObjectPageVariable", true, u"", u"null"};

// The value types that the binding tables list. A row with no types is the
// one for any other type; it stands last.
constexpr std::u16string_view kString[] = {u"String"};
// Every Java numeric primitive. For a check box they all convert through zero and nonzero. The
// component set lines cast 0 and 1 to the property's type because Java does not narrow an int
// literal passed to a byte or short parameter.
constexpr std::u16string_view kNumbers[] = {u"byte", u"short", u"int", u"long", u"float", u"double"};
constexpr std::u16string_view kChar[] = {u"char"};
constexpr std::u16string_view kInt[] = {u"int"};
constexpr std::u16string_view kFloat[] = {u"float"};
constexpr std::u16string_view kDouble[] = {u"double"};
constexpr std::u16string_view kBoolean[] = {u"boolean"};
constexpr std::u16string_view kByte[] = {u"byte"};
constexpr std::u16string_view kLong[] = {u"long"};
constexpr std::u16string_view kShort[] = {u"short"};
// Listed only in the component table.
constexpr std::u16string_view kDecimal[] = {u"BCD.Decimal"};
// A page member that is no page variable has the empty declared type.
constexpr std::u16string_view kStringOrNone[] = {u"String", u""};
// Empty span: a row holding it is the fallback of its value kind and is never matched by name.
constexpr std::span<const std::u16string_view> kAnyOther{};

using ComponentRow = BindingConversion<ComponentConversion>;
using PageRow = BindingConversion<PageConversion>;
// Each row of both tables starts with one of these two kinds, and conversionFor compares a row's
// kind before its types.
constexpr ValueKind kCheckBox = ValueKind::Boolean;
constexpr ValueKind kText = ValueKind::String;

// Component property binding, getBindValue and setBindValue: the check box
// (boolean value) by the property's type, then every other control (String
// value).
constexpr std::array kComponentConversions = {
    ComponentRow{kCheckBox, kString,
                 u"\t\t\tvalue = Boolean.valueOf(vxPage.%{component}.%{accessor}()).booleanValue();\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(String.valueOf(value));\r\n"},
    ComponentRow{kCheckBox, kNumbers,
                 u"\t\t\tif (vxPage.%{component}.%{accessor}() == 0) value = false;\r\n"
                 u"\t\t\telse value = true;\r\n",
                 u"\t\t\tif (value == false) vxPage.%{component}.%{accessor}((%{type})0);\r\n"
                 u"\t\t\telse vxPage.%{component}.%{accessor}((%{type})1);\r\n"},
    ComponentRow{kCheckBox, kChar,
                 u"\t\t\tif (vxPage.%{component}.%{accessor}() == 'T') value = true;\r\n"
                 u"\t\t\telse value = false;\r\n",
                 u"\t\t\tif (value == false) vxPage.%{component}.%{accessor}('F');\r\n"
                 u"\t\t\telse vxPage.%{component}.%{accessor}('T');\r\n"},
    ComponentRow{kCheckBox, kAnyOther,  // for example boolean
                 u"\t\t\tvalue = vxPage.%{component}.%{accessor}();\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(value);\r\n"},

    ComponentRow{kText, kString, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(value);\r\n"},
    ComponentRow{kText, kInt, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(Integer.valueOf(value).intValue());\r\n"},
    ComponentRow{kText, kFloat, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(Float.valueOf(value).floatValue());\r\n"},
    ComponentRow{kText, kDouble, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(Double.valueOf(value).doubleValue());\r\n"},
    ComponentRow{kText, kBoolean, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(Boolean.valueOf(value).booleanValue());\r\n"},
    ComponentRow{kText, kChar, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(value.charAt(0));\r\n"},
    ComponentRow{kText, kByte, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(Byte.valueOf(value).byteValue());\r\n"},
    ComponentRow{kText, kLong, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(Long.valueOf(value).longValue());\r\n"},
    ComponentRow{kText, kShort, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(Short.valueOf(value).shortValue());\r\n"},
    ComponentRow{
        kText, kDecimal,
        u"\t\t\tvalue = String.valueOf(com.varnok.CORBA.jdbc11.SQL.getBigDecimal(vxPage.%{component}.%{accessor}()));\r\n",
        u"\t\t\tvxPage.%{component}.%{accessor}(com.varnok.CORBA.jdbc11.IDL.getDecimal(new java.math.BigDecimal(value)));\r\n"},
    ComponentRow{kText, kAnyOther, u"\t\t\tvalue = String.valueOf(vxPage.%{component}.%{accessor}());\r\n",
                 u"\t\t\tvxPage.%{component}.%{accessor}(value);\r\n"},
};

// Page member binding: the check box by the member's declared type (no try
// block, so the lines have two tabs), then every other control (getBindValue
// without try block, setBindValue inside one).
constexpr std::array kPageConversions = {
    PageRow{kCheckBox, kStringOrNone, u"\t\tvalue = Boolean.valueOf(vxPage.%{member}).booleanValue();\r\n",
            u"\t\tvxPage.%{member} = String.valueOf(value);\r\n"},
    PageRow{kCheckBox, kNumbers,
            u"\t\tif (vxPage.%{member} == 0) value = false;\r\n"
            u"\t\telse value = true;\r\n",
            u"\t\tif (value == false) vxPage.%{member} = 0;\r\n"
            u"\t\telse vxPage.%{member} = 1;\r\n"},
    PageRow{kCheckBox, kChar,
            u"\t\tif (vxPage.%{member} == 'T') value = true;\r\n"
            u"\t\telse value = false;\r\n",
            u"\t\tif (value == false) vxPage.%{member} = 'F';\r\n"
            u"\t\telse vxPage.%{member} = 'T';\r\n"},
    PageRow{kCheckBox, kAnyOther, u"\t\tvalue = vxPage.%{member};\r\n", u"\t\tvxPage.%{member} = value;\r\n"},

    PageRow{kText, kInt, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = Integer.valueOf(value).intValue();\r\n"},
    PageRow{kText, kFloat, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = Float.valueOf(value).floatValue();\r\n"},
    PageRow{kText, kDouble, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = Double.valueOf(value).doubleValue();\r\n"},
    PageRow{kText, kBoolean, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = Boolean.valueOf(value).booleanValue();\r\n"},
    PageRow{kText, kChar, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = value.charAt(0);\r\n"},
    PageRow{kText, kByte, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = Byte.valueOf(value).byteValue();\r\n"},
    PageRow{kText, kLong, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = Long.valueOf(value).longValue();\r\n"},
    PageRow{kText, kShort, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = Short.valueOf(value).shortValue();\r\n"},
    // String, the empty type and any other type; there is no BCD.Decimal row.
    PageRow{kText, kAnyOther, u"\t\tvalue = String.valueOf(vxPage.%{member});\r\n",
            u"\t\t\tvxPage.%{member} = value;\r\n"},
};

// The first row of `valueKind` that lists a type matching `valueType`, else
// that value kind's row for any other type.
template <class Row, std::size_t N, class Matches>
const Row& conversionFor(const std::array<Row, N>& rows, ValueKind valueKind, Matches&& matches) noexcept {
  // Set when a fallback row of the wanted kind is passed. Scanning goes on, so a named row after
  // it would still win.
  const Row* anyOther = nullptr;
  for (const Row& row : rows) {
    if (row.valueKind != valueKind) continue;
    if (row.valueTypes.empty()) {
      anyOther = &row;
      continue;
    }
    for (std::u16string_view listed : row.valueTypes) {
      // The first match in table order decides. Example: componentBindingConversion(Boolean,
      // "int") skips the String row and returns the numbers row, whose set lines write (int)0 or
      // (int)1.
      if (matches(listed)) return row;
    }
  }
  // Never null when reached, because the static_assert below proves that each kind's last row is a
  // fallback. Example: pageBindingConversion(String, "String") finds no text row listing String
  // and returns the fallback, which assigns the value as it stands.
  return *anyOther;
}

// Walks each table kind by kind, keeping only whether the last row of that kind lists no types. A
// kind with no rows at all also fails.
constexpr bool eachKindEndsWithAnyOther() {
  for (const ValueKind kind : {kCheckBox, kText}) {
    bool last = false;
    for (const ComponentRow& row : kComponentConversions) {
      if (row.valueKind == kind) last = row.valueTypes.empty();
    }
    if (!last) return false;
    for (const PageRow& row : kPageConversions) {
      if (row.valueKind == kind) last = row.valueTypes.empty();
    }
    if (!last) return false;
  }
  return true;
}
// Runs at compile time, so a reordered or added row that leaves a kind without its trailing
// fallback stops the build instead of letting conversionFor dereference a null fallback.
static_assert(eachKindEndsWithAnyOther(), "each value kind of each table ends with its row for any other type");

}  // namespace

// For a listed type the views point into static text. For any other type, the type and cast fields
// view the caller's `type`, which must outlive the result.
JavaTypeRow javaTypeOf(std::u16string_view type) noexcept {
  for (const JavaTypeRow& row : kJavaTypes) {
    if (row.type == type) return row;
  }
  // Example: "java.util.Date" gives runtime class VXObjectPageVariable, a cast to "java.util.Date"
  // and the empty value null.
  JavaTypeRow object = kObjectType;
  object.type = type;
  object.cast = type;
  return object;
}

const BindingConversion<ComponentConversion>& componentBindingConversion(ValueKind valueKind,
                                                                         std::u16string_view valueType) noexcept {
  return conversionFor(kComponentConversions, valueKind, [&](std::u16string_view listed) {
    // Only the String name is compared without case. So "string" picks the String row, while "Int"
    // matches no row and falls to its kind's fallback.
    return listed == u"String" ? equalsNoCase(valueType, listed) : valueType == listed;
  });
}

const BindingConversion<PageConversion>& pageBindingConversion(ValueKind valueKind,
                                                               std::u16string_view declaredType) noexcept {
  // Exact comparison: the empty declared type matches only the check box row that lists it, and a
  // text control bound to a member of empty type uses the fallback.
  return conversionFor(kPageConversions, valueKind, [&](std::u16string_view listed) { return declaredType == listed; });
}

}  // namespace vx
