// The code of a link argument list, for both targets side by side: what each
// argument writes in each form (a binding kind picks its piece from a table),
// and the four texts that the collection generates from them. Names,
// constants, valueArgs and destinations go into the code as they are stored,
// without string-literal escaping: stored pages and their peers rely on these
// texts.
#include "links/LinkArgCode.h"

#include <array>

#include "links/LinkArg.h"
#include "model/ModelVocabulary.h"
#include "platform/ClassRegistry.h"

namespace vx {

namespace {

// The piece of an argument's code that depends on its binding kind; %s is the
// argument's valueArg.
struct BindingPiece {
  std::u16string_view binding;
  FormatString<std::u16string_view> piece;
};

template <std::size_t N>
const FormatString<std::u16string_view>* pieceFor(const std::array<BindingPiece, N>& rows,
                                                  std::u16string_view binding) noexcept {
  for (const BindingPiece& row : rows) {
    if (row.binding == binding) return &row.piece;
  }
  return nullptr;
}

// JSP link argument: "\t\tlinkObj.addArg(\"%s\"" with the name, the
// kind part with valueArg, "\");\r\n".
constexpr std::array kJspLinkKinds = {
    BindingPiece{binding::kConstant, u", VXDynamicValue.DYNAMIC_VALUE_CONSTANT, \"%s"},
    BindingPiece{binding::kVariable, u", VXDynamicValue.DYNAMIC_VALUE_PAGE_VAR, \"%s"},
    BindingPiece{binding::kPageParameter, u", VXDynamicValue.DYNAMIC_VALUE_PAGE_PARAM, \"%s"},
    BindingPiece{binding::kSessionVariable, u", VXDynamicValue.DYNAMIC_VALUE_SESSION_VAR, \"%s"},
    BindingPiece{binding::kControl, u", VXDynamicValue.DYNAMIC_VALUE_CONTROL, \"%s"},
};
// Every other kind ("Page Variable", "Expression", "Component Property" and
// unknown texts) is passed as a control, as the runtime has no kind for them.
constexpr FormatString<std::u16string_view> kJspLinkOtherKind = u", VXDynamicValue.DYNAMIC_VALUE_CONTROL, \"%s";

// JSP redirect argument: "\targs.addArg(\"%s\", %s);\r\n" with the
// name and the value expression. Any other kind writes no line.
constexpr std::array kJspRedirectValues = {
    BindingPiece{binding::kConstant, u"\"%s\""},
    BindingPiece{binding::kPageParameter, u"vxPage.%s"},
    BindingPiece{binding::kVariable, u"vxPage.%s"},
    BindingPiece{binding::kSessionVariable, u"vxPage.%s"},
    // The control's own value, not getValueAsString(): that one is escaped for
    // the attribute it stands in, and the redirect's query escapes the value itself.
    BindingPiece{binding::kControl, u"vxPage.%s.value"},
    // The same page member as "Variable".
    BindingPiece{binding::kPageVariable, u"vxPage.%s"},
    // Any Java expression, made a text as the other kinds' values are.
    BindingPiece{binding::kExpression, u"String.valueOf(%s)"},
    BindingPiece{binding::kComponentProperty, u"String.valueOf(%s)"},
};

// Server JavaScript link argument: "\tlinkObj.addArg(\"%s\"" with
// the name, the kind part, ");\r\n". Any other kind has no kind part: the
// call carries the name alone.
constexpr std::array kJavaScriptLinkKinds = {
    BindingPiece{binding::kConstant, u", DYNAMIC_VALUE_CONSTANT, \"%s\""},
    BindingPiece{binding::kPageParameter, u", DYNAMIC_VALUE_PAGE_VAR, \"%s\""},
    BindingPiece{binding::kPageVariable, u", DYNAMIC_VALUE_PAGE_VAR, \"%s\""},
    BindingPiece{binding::kSessionVariable, u", DYNAMIC_VALUE_SESSION_VAR, \"%s\""},
    BindingPiece{binding::kExpression, u", DYNAMIC_VALUE_EXPRESSION, \"%s\""},
    BindingPiece{binding::kComponentProperty, u", DYNAMIC_VALUE_EXPRESSION, \"%s\""},
    BindingPiece{binding::kControl, u", DYNAMIC_VALUE_CONTROL, \"%s\""},
    // The same page variable as "Page Variable".
    BindingPiece{binding::kVariable, u", DYNAMIC_VALUE_PAGE_VAR, \"%s\""},
};

// Server JavaScript redirect argument: ",\r\n", then
// "\t\tvxParam(\"%s\"" with the name, the value part, ")". Any other kind has
// no value part: the call carries the name alone.
constexpr std::array kJavaScriptRedirectValues = {
    BindingPiece{binding::kConstant, u", \"%s\""},
    BindingPiece{binding::kPageParameter, u", %s"},
    BindingPiece{binding::kPageVariable, u", %s"},
    BindingPiece{binding::kExpression, u", %s"},
    BindingPiece{binding::kSessionVariable, u", vxSession.GetValue(\"%s\")"},
    BindingPiece{binding::kControl, u", %s.value"},
    // The page variable as it stands, as for "Page Variable".
    BindingPiece{binding::kVariable, u", %s"},
    // An expression like any other.
    BindingPiece{binding::kComponentProperty, u", %s"},
};

}  // namespace

bool linkArgumentKindHandled(ScriptTarget target, std::u16string_view binding) noexcept {
  if (binding == binding::kNone) return true;
  return target == ScriptTarget::Jsp ? pieceFor(kJspLinkKinds, binding) != nullptr
                                     : pieceFor(kJavaScriptLinkKinds, binding) != nullptr;
}

void CLinkArg::writeJspLinkArgument(TextBuilder& out) const {
  if (valueBinding_ == binding::kNone) return;
  const auto* kind = pieceFor(kJspLinkKinds, valueBinding_);
  out.format(u"\t\tlinkObj.addArg(\"%s\"", name_);
  out.format(kind ? *kind : kJspLinkOtherKind, std::u16string_view(valueArg_));
  out.append(u"\");\r\n");
}

void CLinkArg::writeJspRedirectArgument(TextBuilder& out) const {
  if (valueBinding_ == binding::kNone) return;
  if (const auto* expression = pieceFor(kJspRedirectValues, valueBinding_)) {
    TextBuilder valueExpression;
    valueExpression.format(*expression, std::u16string_view(valueArg_));
    out.format(u"\targs.addArg(\"%s\", %s);\r\n", name_, valueExpression.text());
  }
}

void CLinkArg::writeJsLinkArgument(TextBuilder& out) const {
  if (valueBinding_ == binding::kNone) return;
  out.format(u"\tlinkObj.addArg(\"%s\"", name_);
  if (const auto* kind = pieceFor(kJavaScriptLinkKinds, valueBinding_))
    out.format(*kind, std::u16string_view(valueArg_));
  out.append(u");\r\n");
}

void CLinkArg::writeJsRedirectArgument(TextBuilder& out) const {
  if (valueBinding_ == binding::kNone) return;
  out.append(u",\r\n");
  out.format(u"\t\tvxParam(\"%s\"", name_);
  if (const auto* valuePart = pieceFor(kJavaScriptRedirectValues, valueBinding_)) {
    out.format(*valuePart, std::u16string_view(valueArg_));
  }
  out.append(u")");
}

// The first line of both redirects names the destination and carries the
// list's text form, so that an editor can find the redirect in the code and
// read its arguments back. Writing the text form removes double quotes from
// the stored fields, before the arguments' code is written.
void CLinkArgCollection::appendRedirectMarker(TextBuilder& out) {
  out.format(u"// {{ REDIRECT(\"%s\",\"", destination_);
  writeAllRecords(out);
  out.append(u"\")\r\n");
}

// The argument code of a JSP link factory, which declares linkObj around it.
HRESULT CLinkArgCollection::GenerateJSP(BStr* retval) noexcept {
  return answerText(retval, [&](TextBuilder& out) { appendArguments(out, &CLinkArg::writeJspLinkArgument); });
}

// The argument code of a server JavaScript link, which declares linkObj around it.
HRESULT CLinkArgCollection::GenerateJavaScript(BStr* retval) noexcept {
  return answerText(retval, [&](TextBuilder& out) { appendArguments(out, &CLinkArg::writeJsLinkArgument); });
}

// A complete JSP redirect, ending in "// }}" without a line end.
HRESULT CLinkArgCollection::GenerateServerJava(BStr* retval) noexcept {
  return answerText(retval, [&](TextBuilder& out) {
    appendRedirectMarker(out);
    out.append(u"\tVXArgClass args = new VXArgClass();\r\n");
    appendArguments(out, &CLinkArg::writeJspRedirectArgument);
    out.format(u"\tvxPage.Redirect (\"%s\", args);\r\n", destination_);
    out.append(u"// }}");
  });
}

// A complete server JavaScript redirect: each argument opens with ",\r\n", so
// an empty list closes the Redirect call right behind the destination.
HRESULT CLinkArgCollection::GenerateServerJavaScript(BStr* retval) noexcept {
  return answerText(retval, [&](TextBuilder& out) {
    appendRedirectMarker(out);
    out.format(u"\tvxPage.Redirect (\"%s\"", destination_);
    appendArguments(out, &CLinkArg::writeJsRedirectArgument);
    out.append(u");\r\n");
    out.append(u"// }}\r\n");
  });
}

HRESULT linkArgumentCode(std::u16string_view linkArgsText, ScriptTarget target, std::u16string& code) noexcept {
  code.clear();
  try {
    ComPtr<ILinkArgCollection> collection;
    if (HRESULT hr = createInstance(CLSID_VXLinkArgCollection, ILinkArgCollection::iid, collection.putVoid());
        failed(hr)) {
      return hr;
    }
    if (!collection) return E_POINTER;
    if (HRESULT hr = collection->Read(BStr(linkArgsText)); failed(hr)) return hr;
    BStr generated;
    const HRESULT hr =
        target == ScriptTarget::Jsp ? collection->GenerateJSP(&generated) : collection->GenerateJavaScript(&generated);
    if (failed(hr)) return hr;
    code = generated.release();
    return S_OK;
  } catch (...) {  // copying the text for Read
    return statusOfCurrentException();
  }
}

}  // namespace vx
