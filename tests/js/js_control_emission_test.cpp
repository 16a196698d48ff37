// What every kind of form control writes into a server JavaScript page, held
// against golden fixtures: controls/js/<case>.html is a small page about one
// group of kinds, <case>.js.txt the controls' text of every section followed
// by the page as the event emission left it (before tag rewriting).

#include <gtest/gtest.h>

#include "controls/ControlsTestSupport.h"
#include "model/ModelTestSupport.h"
#include "module/ModuleClasses.h"
#include "support/SectionsText.h"

namespace vx {
namespace {

using testing::controlsFixture;
using testing::readFixture;
using testing::sameText;
using testing::sectionsText;

class JsControlEmission : public testing::ControlsTest {
 protected:
  void SetUp() override {
    registerServerPageClasses();  // links create their argument collections by class identifier
    ControlsTest::SetUp();
  }

  // The sections' text and the page after them, as a fixture holds them.
  std::u16string emit(const std::string& page) {
    load(controlsFixture("js/" + page));
    std::u16string text = sectionsText(scan(ScriptTarget::JavaScript), ScriptTarget::JavaScript);
    text += u"## page\n";
    for (const char c : page_.html()) text.push_back(static_cast<unsigned char>(c));
    return text;
  }
};

TEST_F(JsControlEmission, GoldenTextsOfEveryKind) {
  const char* const cases[] = {
      "inputs",           // text (escaped VALUE, READONLY), hidden, password, reset, checkbox, image, file and
                          // unlisted TYPEs (null), bindings to a page variable and a component, no name
      "radios",           // the first checked button's value, escaped; none checked; a bound group
      "buttons",          // submit, ServerAction and onclick (client script lines), VBScript, no click handling,
                          // lone CR and LF breaks, empty onclick, the BUTTON tag (null, no events)
      "textarea-select",  // text children escaped; READONLY; the last selected option; events of both
      "links",            // factories with every argument kind, no arguments, no HREF, malformed arguments
      "objects",          // Tabula with its eleven functions, static text with and without ServerAction,
                          // unknown OBJECT and tag (null)
      "events",           // input event functions in table order, ServerAction click handling, radio group events
  };
  for (const std::string name : cases) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(sameText(readFixture(name + ".js.txt", "controls/js"), emit(name + ".html")));
  }
}

}  // namespace
}  // namespace vx
