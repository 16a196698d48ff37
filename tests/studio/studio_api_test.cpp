// The studio's HTTP API, driven over the loopback address as its front end
// drives it: the access token, the paths it takes, edits that rewrite one tag
// and nothing else, the model form's rules, and saves that never overwrite a
// file changed on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "cli/RunWorkFolder.h"
#include "studio/StudioServer.h"
#include "support/VxspRunner.h"

namespace vx::studio {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Examples folder under the tree named by VX_SOURCE_DIR; tests only copy fixtures out of it and
// never write to it.
const fs::path kExamples = fs::path(VX_SOURCE_DIR) / "examples";

// Writes the bytes as given, in binary mode, and replaces any file already there; used to set up
// files and to act as another editor changing one.
void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A site holding the order form and its model, a folder outside it with a
// page, and two links out of the site: a folder and a page.
class StudioApi : public ::testing::Test {
 protected:
  void SetUp() override {
    site_ = scratch_.path() / "site";
    outside_ = scratch_.path() / "outside";
    // sub is made here so that the file link can be placed inside it.
    fs::create_directories(site_ / "sub");
    fs::create_directories(outside_);
    fs::copy_file(kExamples / "order-form.html", site_ / "order-form.html");
    fs::copy_file(kExamples / "order-form.vxmodel", site_ / "order-form.vxmodel");
    writeFile(outside_ / "secret.html", "<HTML><BODY>secret</BODY></HTML>");
    // linked leads out of the site to the outside folder, and sub/secret.html links to a file out
    // there; the path tests expect the studio to refuse both.
    fs::create_directory_symlink(outside_, site_ / "linked");
    fs::create_symlink(outside_ / "secret.html", site_ / "sub" / "secret.html");
    // Kept to compare with after edits and saves, byte for byte.
    originalPage_ = test::readFile(site_ / "order-form.html");
    originalModel_ = test::readFile(site_ / "order-form.vxmodel");

    std::string error;
    // Port 0 leaves the choice of port to the server, which port() reports; the third setting is
    // the base that runUrl is built from.
    ASSERT_TRUE(server_.start(StudioSettings{site_.string(), 0, "http://127.0.0.1:8080/app/"}, error)) << error;
    // serve() runs on its own thread until TearDown calls stop().
    serving_ = std::thread([this] { server_.serve(); });
    // The client is made only now, once the port is known; optional lets the fixture hold it
    // before then.
    client_.emplace("127.0.0.1", server_.port());
  }

  void TearDown() override {
    // Stopped before the join so that the serving thread can end.
    server_.stop();
    if (serving_.joinable()) serving_.join();
  }

  // Every page and API path starts with the server's token as its first segment, e.g.
  // /TOKEN/api/site.
  std::string prefix() const { return "/" + server_.token() + "/"; }

  httplib::Result get(const std::string& path) { return client_->Get((prefix() + path).c_str()); }
  httplib::Result post(const std::string& path, const Json& body) {
    return client_->Post((prefix() + path).c_str(), body.dump(), "application/json");
  }

  // The page's state; fails the test when it does not come.
  Json openPage(const std::string& path = "order-form.html") {
    // The page path travels as an encoded query parameter.
    httplib::Result answer = get("api/page?path=" + httplib::detail::encode_query_param(path));
    EXPECT_TRUE(answer && answer->status == 200) << (answer ? answer->body : "no answer");
    // Gives a null Json when there is no answer; the EXPECT above has already failed the test.
    return answer ? Json::parse(answer->body) : Json();
  }

  // Finds a control by its name in a page state; a missing one fails the test and returns a shared
  // empty Json so the caller can go on.
  static const Json& control(const Json& state, const std::string& name) {
    for (const Json& c : state["controls"]) {
      if (c["name"] == name) return c;
    }
    ADD_FAILURE() << "no control " << name;
    // Static so that the returned reference stays valid after the function returns.
    static const Json none;
    return none;
  }

  test::ScratchDir scratch_;
  fs::path site_;
  fs::path outside_;
  std::string originalPage_;
  std::string originalModel_;
  StudioServer server_;
  std::thread serving_;
  std::optional<httplib::Client> client_;
};

TEST_F(StudioApi, AnswersOnlyRequestsThatCarryTheToken) {
  const std::string token = server_.token();
  std::string wrong = token;
  // Changing only the first character gives a token of the same length that still differs: an 'a'
  // becomes 'b', anything else becomes 'a'.
  wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
  // Each of these lacks the token as the first part of the path.
  for (const std::string& path : {std::string("/"), std::string("/api/site"), "/" + wrong + "/api/site", "/" + token,
                                  "/" + token.substr(1) + "/api/site", "/" + token + "x/api/site",
                                  "/api/" + token + "/site", std::string("/app/main.js")}) {
    SCOPED_TRACE(path);
    // The list covers no token, a wrong one, the bare token with nothing after it, the token cut
    // short or lengthened, the token in a later segment, and a front-end file asked for without
    // it.
    const httplib::Result answer = client_->Get(path.c_str());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 403);
    // A refusal must not show any site content, such as a page name.
    EXPECT_EQ(answer->body.find("order-form"), std::string::npos);
  }
  // A POST with a wrong token is refused the same way as a GET.
  const httplib::Result refusedPost =
      client_->Post(("/" + wrong + "/api/page/save").c_str(), R"({"path":"order-form.html"})", "application/json");
  ASSERT_TRUE(refusedPost);
  EXPECT_EQ(refusedPost->status, 403);

  // With the token, the root, the front end's script, the site list and the design view of a page
  // all answer 200.
  for (const char* path : {"", "app/main.js", "api/site", "design/order-form.html"}) {
    SCOPED_TRACE(path);
    const httplib::Result answer = get(path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
  }
  // url() is the address the studio gives out: loopback, the chosen port, and the token as the
  // first segment.
  EXPECT_EQ(server_.url(), "http://127.0.0.1:" + std::to_string(server_.port()) + "/" + token + "/");
}

TEST_F(StudioApi, APageWithoutBodySaysWhyNoCodeIsShown) {
  // A FORM with no BODY around it; the one control sits on the text's second line.
  writeFile(site_ / "headless.html", "<HTML>\n<FORM><INPUT NAME=\"query\" VXSERVERSCRIPTABLE></FORM>\n</HTML>\n");
  const Json state = openPage("headless.html");
  for (const char* target : {"jsp", "js"}) {
    SCOPED_TRACE(target);
    // Both code targets report the same problem and carry empty text, not partial output.
    EXPECT_EQ(state["code"][target]["problem"], "the page has no BODY element; generation needs one");
    EXPECT_EQ(state["code"][target]["text"], "");
  }
  // Its controls are listed all the same, each at its line.
  ASSERT_EQ(state["controls"].size(), 1u) << state["controls"].dump();
  EXPECT_EQ(control(state, "query")["line"], 2);
  // A single input makes up one element, numbered 0.
  EXPECT_EQ(control(state, "query")["elements"], Json::array({0}));
}

TEST_F(StudioApi, TakesNoPathOutsideTheSiteFolder) {
  const std::string outsideFile = (outside_ / "secret.html").string();
  // Each names a file outside the site, reaches one through a link, or is no
  // plain path inside the site.
  for (const std::string& path :
       {std::string("../outside/secret.html"), std::string("sub/../../outside/secret.html"), outsideFile,
        std::string("/etc/passwd"), std::string("linked/secret.html"), std::string("sub/secret.html"),
        std::string("./order-form.html"), std::string("sub//secret.html")}) {
    SCOPED_TRACE(path);
    // The list covers steps out with .., an absolute path outside, a system file, a folder link, a
    // file link, and two inside paths not in plain form: a leading ./ and a doubled slash.
    const std::string query = httplib::detail::encode_query_param(path);
    const httplib::Result page = get("api/page?path=" + query);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 403) << page->body;
    // The outside file's body text must never appear in a reply.
    EXPECT_EQ(page->body.find("secret</BODY>"), std::string::npos);
    // Every API that takes a path refuses it, not just opening: save and the event edit too.
    const httplib::Result saved = post("api/page/save", {{"path", path}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 403);
    const httplib::Result edited = post("api/page/events", {{"path", path}, {"events", {{"FirstTime", "x = 1;"}}}});
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->status, 403);
  }
  // The design view serves files by URL path; links in either form and an encoded .. must not
  // reach the outside file, and any status but 200 will do.
  for (const char* path : {"design/linked/secret.html", "design/linked/x.gif", "design/sub/secret.html",
                           "design/%2E%2E/outside/secret.html"}) {
    SCOPED_TRACE(path);
    const httplib::Result answer = get(path);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->status, 200);
    EXPECT_EQ(answer->body.find("secret</BODY>"), std::string::npos);
  }
  // None of the refused requests changed the outside file.
  EXPECT_EQ(test::readFile(outside_ / "secret.html"), "<HTML><BODY>secret</BODY></HTML>");

  // The site list leaves out what it could not open.
  const Json site = Json::parse(get("api/site")->body);
  ASSERT_EQ(site["pages"].size(), 1u);
  EXPECT_EQ(site["pages"][0]["path"], "order-form.html");
}

TEST_F(StudioApi, AnEditRewritesOnlyTheEditedTagAndSavesBothFiles) {
  // A freshly opened page has no unsaved changes, email has no binding, and the JSP does not yet
  // mention the new variable.
  Json state = openPage();
  EXPECT_EQ(state["changed"]["page"], false);
  const Json& email = control(state, "email");
  EXPECT_TRUE(email["binding"].is_null());
  EXPECT_EQ(state["code"]["jsp"]["text"].get<std::string>().find("contactAddress"), std::string::npos);

  // The model comes as an editable form; a session variable is added and the whole form is posted
  // back.
  Json model = state["model"]["form"];
  model["variables"].push_back({{"name", "contactAddress"},
                                {"value", ""},
                                {"lifeTime", "session"},
                                {"sessionName", "contact"},
                                {"clientAccess", "Read/ Write"},
                                {"type", "String"}});
  const httplib::Result modelAnswer = post("api/page/model", {{"path", "order-form.html"}, {"model", model}});
  ASSERT_TRUE(modelAnswer && modelAnswer->status == 200) << (modelAnswer ? modelAnswer->body : "");
  const Json modelReply = Json::parse(modelAnswer->body);
  EXPECT_EQ(modelReply["accepted"], true) << modelAnswer->body;

  // The two attributes that bind email to the new page variable, sent as tag edits on the
  // control's id.
  const Json edits = {{{"name", "VXBINDCOMPONENT"}, {"value", "<Page Variable>"}},
                      {{"name", "VXBINDATTRIBUTE"}, {"value", "contactAddress"}}};
  const httplib::Result edited =
      post("api/page/control", {{"path", "order-form.html"}, {"id", email["id"]}, {"edits", edits}});
  ASSERT_TRUE(edited && edited->status == 200) << (edited ? edited->body : "");
  state = Json::parse(edited->body);
  // Page and model now both differ from disk, and the regenerated JSP already uses the binding.
  EXPECT_EQ(state["changed"]["page"], true);
  EXPECT_EQ(state["changed"]["model"], true);
  EXPECT_EQ(control(state, "email")["binding"]["attribute"], "contactAddress");
  const std::string jsp = state["code"]["jsp"]["text"];
  EXPECT_NE(jsp.find("vxPage.contactAddress"), std::string::npos) << "the binding reaches the generated JSP";
  EXPECT_EQ(test::readFile(site_ / "order-form.html"), originalPage_) << "nothing is written before a save";

  // One save writes both the page and its model.
  const httplib::Result saved = post("api/page/save", {{"path", "order-form.html"}});
  ASSERT_TRUE(saved && saved->status == 200) << (saved ? saved->body : "");

  // Every byte of the page but the email field's start tag is as it was.
  const std::string page = test::readFile(site_ / "order-form.html");
  // The old tag runs from tagStart to just past its first '>', and tail is all that follows. If
  // the page had 1000 bytes with the tag at 400 up to 460, tail would be 540: the saved page must
  // keep its first 400 and last 540 bytes, with the new tag between.
  const std::size_t tagStart = originalPage_.find("<INPUT NAME=\"email\"");
  ASSERT_NE(tagStart, std::string::npos);
  const std::size_t tagEnd = originalPage_.find('>', tagStart) + 1;
  const std::size_t tail = originalPage_.size() - tagEnd;
  // Guards the substr calls below: the saved page must be longer than the kept tail.
  ASSERT_GT(page.size(), tail);
  EXPECT_EQ(page.substr(0, tagStart), originalPage_.substr(0, tagStart));
  EXPECT_EQ(page.substr(page.size() - tail), originalPage_.substr(tagEnd));
  // The new attributes come after the existing ones, and the tag's own line break and indent stay
  // as they were.
  EXPECT_EQ(page.substr(tagStart, page.size() - tail - tagStart),
            "<INPUT NAME=\"email\" VALUE=\"name@example.com\" SIZE=30 VXSERVERSCRIPTABLE\n"
            "          ItemChanged=\"vxPage.newsletter = true;\" VXBINDCOMPONENT=\"<Page Variable>\" "
            "VXBINDATTRIBUTE=\"contactAddress\">");

  const std::string savedModel = test::readFile(site_ / "order-form.vxmodel");
  // The model file gains the new variable in the model text's own form and keeps entries the form
  // did not touch.
  EXPECT_NE(savedModel.find("var('contactAddress''''S''contact''RW''String')"), std::string::npos) << savedModel;
  EXPECT_NE(savedModel.find("tarn('account''Orders/CustomerAccount'"), std::string::npos);
  // A save leaves no temporary files in the site folder.
  for (const auto& entry : fs::directory_iterator(site_)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
  // The save's reply nests the page state under state, with nothing left pending.
  state = Json::parse(saved->body)["state"];
  EXPECT_EQ(state["changed"]["page"], false);
  EXPECT_EQ(state["changed"]["model"], false);
}

TEST_F(StudioApi, ASaveNeverOverwritesAFileChangedOnDisk) {
  const Json state = openPage();
  // An unsaved edit to the RequestStart event, made before another program rewrites the file.
  const httplib::Result edited =
      post("api/page/events", {{"path", "order-form.html"}, {"events", {{"RequestStart", "count = 0;"}}}});
  ASSERT_TRUE(edited && edited->status == 200) << (edited ? edited->body : "");
  const std::string byAnotherEditor = originalPage_ + "<!-- edited elsewhere -->\n";
  writeFile(site_ / "order-form.html", byAnotherEditor);

  // Opening again keeps the edit and flags the file as changed on disk rather than reloading it.
  const Json reopened = openPage();
  EXPECT_EQ(reopened["changed"]["page"], true) << "the unsaved edit is kept";
  EXPECT_EQ(reopened["changedOnDisk"], Json::array({"order-form.html"}));
  // The save is refused with 409, naming the file, and the other editor's bytes stay on disk.
  const httplib::Result saved = post("api/page/save", {{"path", "order-form.html"}});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 409);
  EXPECT_EQ(Json::parse(saved->body)["files"], Json::array({"order-form.html"}));
  EXPECT_EQ(test::readFile(site_ / "order-form.html"), byAnotherEditor);

  // Reload drops the edit and takes the file's current text.
  const httplib::Result reloaded = post("api/page/reload", {{"path", "order-form.html"}});
  ASSERT_TRUE(reloaded && reloaded->status == 200);
  const Json fresh = Json::parse(reloaded->body);
  EXPECT_EQ(fresh["changed"]["page"], false);
  EXPECT_NE(fresh["source"].get<std::string>().find("edited elsewhere"), std::string::npos);
  EXPECT_TRUE(fresh["changedOnDisk"].empty());

  // A page without changes follows the file on disk by itself.
  writeFile(site_ / "order-form.html", originalPage_);
  EXPECT_EQ(openPage()["source"], originalPage_);
}

TEST_F(StudioApi, TheModelFormFollowsTheControlsRules) {
  const Json form = openPage()["model"]["form"];
  // Each candidate is the opened form plus one variable, so each post differs from that form only
  // by the new variable.
  auto withVariable = [&](Json variable) {
    Json changed = form;
    changed["variables"].push_back(std::move(variable));
    return changed;
  };
  // base is a valid int page variable; each row changes one or two of its fields with a JSON merge
  // patch.
  const Json base = {{"name", "fresh"},   {"value", "1"},           {"lifeTime", "page"},
                     {"sessionName", ""}, {"clientAccess", "NONE"}, {"type", "int"}};
  auto but = [&](const Json& changes) {
    Json variable = base;
    variable.merge_patch(changes);
    return variable;
  };
  struct Row {
    const char* what;
    Json variable;
    bool accepted;
    const char* field;  // of the issue expected on the new variable; null for none
    const char* severity;
  };
  const Row rows[] = {
      {"a fresh variable", base, true, nullptr, nullptr},
      {"the name of a parameter", but({{"name", "customerId"}}), false, "name", "error"},
      {"no name", but({{"name", ""}}), false, "name", "error"},
      {"a lifetime the control does not know", but({{"lifeTime", "Session"}}), false, "lifeTime", "error"},
      {"an access mode the control does not know", but({{"clientAccess", "read only"}}), false, "clientAccess",
       "error"},
      {"a value the model text does not keep", but({{"value", "say \"hi\""}, {"type", "String"}}), true, "value",
       "warning"},
  };
  // The new variable is always last, so its index is the form's first count.
  const std::size_t added = form["variables"].size();
  std::size_t inModel = added;  // variables in the page's model: an accepted form has one more
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const httplib::Result answer =
        post("api/page/model", {{"path", "order-form.html"}, {"model", withVariable(row.variable)}});
    ASSERT_TRUE(answer && answer->status == 200) << (answer ? answer->body : "");
    const Json reply = Json::parse(answer->body);
    EXPECT_EQ(reply["accepted"], row.accepted);
    bool found = false;
    for (const Json& issue : reply["issues"]) {
      if (issue["section"] == "variables" && issue["index"] == added) {
        // Only an issue on the new variable counts, and only with the row's field and severity.
        found = row.field && issue["field"] == row.field && issue["severity"] == row.severity;
      }
    }
    EXPECT_EQ(found, row.field != nullptr) << reply["issues"].dump();
    const Json& variables = reply["state"]["model"]["form"]["variables"];
    // If the page had 4 variables: the fresh row is accepted and the model holds 5; each refused
    // row leaves 5; the last row is accepted with a warning and the model again holds 5.
    if (row.accepted) inModel = added + 1;
    EXPECT_EQ(variables.size(), inModel) << "a refused form leaves the model as it was";
  }
  // Model edits stay in memory; with no save, the file keeps its first bytes.
  EXPECT_EQ(test::readFile(site_ / "order-form.vxmodel"), originalModel_);
}

TEST_F(StudioApi, AModelThatDoesNotReadIsLeftAsItIs) {
  // Model text whose last entry is never closed.
  const std::string broken = "param('id''1')var('x''1''P'";
  writeFile(site_ / "order-form.vxmodel", broken);
  const Json state = openPage();
  EXPECT_EQ(state["model"]["editable"], false);
  EXPECT_NE(state["model"]["readOnlyBecause"].get<std::string>().find("line 1"), std::string::npos);
  // Posting the form back anyway is refused with 422.
  const httplib::Result answer =
      post("api/page/model", {{"path", "order-form.html"}, {"model", state["model"]["form"]}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 422);
  // A save still succeeds, and the model file keeps its broken bytes as they were.
  EXPECT_EQ(post("api/page/save", {{"path", "order-form.html"}})->status, 200);
  EXPECT_EQ(test::readFile(site_ / "order-form.vxmodel"), broken);
}

TEST_F(StudioApi, ATagIsNeverWrittenBroken) {
  const Json state = openPage();
  const Json& phone = control(state, "phone");
  // Whether the page tree can write a value with both kinds of quote depends
  // on how it quotes values; either the edit is refused and the page stays as
  // it was, or the value reads back exactly.
  const std::string value = "say \"hi\" and 'bye'";
  const httplib::Result answer =
      post("api/page/control",
           {{"path", "order-form.html"}, {"id", phone["id"]}, {"edits", {{{"name", "VALUE"}, {"value", value}}}}});
  ASSERT_TRUE(answer);
  // A 422 leaves the page as it was; any other answer must be 200 and give the value back exactly.
  if (answer->status == 422) {
    EXPECT_EQ(openPage()["source"], originalPage_);
  } else {
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(control(Json::parse(answer->body), "phone")["value"]["text"], value);
  }
  // Dropping the VXSERVERSCRIPTABLE marker from a control is refused with 422.
  const httplib::Result marker =
      post("api/page/control", {{"path", "order-form.html"},
                                {"id", phone["id"]},
                                {"edits", {{{"name", "VXSERVERSCRIPTABLE"}, {"remove", true}}}}});
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->status, 422);
}

TEST_F(StudioApi, RenamingARadioGroupRenamesEveryButton) {
  const Json state = openPage();
  const Json& delivery = control(state, "delivery");
  // delivery is a radio group of three buttons that share one name.
  ASSERT_EQ(delivery["elements"].size(), 3u);
  const httplib::Result answer = post(
      "api/page/control",
      {{"path", "order-form.html"}, {"id", delivery["id"]}, {"edits", {{{"name", "NAME"}, {"value", "shipping"}}}}});
  ASSERT_TRUE(answer && answer->status == 200) << (answer ? answer->body : "");
  const Json renamed = Json::parse(answer->body);
  // After the rename all three buttons fall under the new name, and no NAME="delivery" is left in
  // the source.
  EXPECT_EQ(control(renamed, "shipping")["elements"].size(), 3u);
  const std::string source = renamed["source"];
  EXPECT_EQ(source.find("NAME=\"delivery\""), std::string::npos);
}

TEST_F(StudioApi, LinksToTheRunningPageWhereVxspRunServesTheSite) {
  // With a run URL in the settings, runUrl is that base plus the page's name, ending .jsp in place
  // of .html.
  EXPECT_EQ(openPage()["runUrl"], "http://127.0.0.1:8080/app/order-form.jsp");

  // Without --run-url: the address vxsp run leaves in the site's work folder
  // while it serves the site, and nothing when that holds no loopback address.
  const char* before = std::getenv("XDG_STATE_HOME");
  // XDG_STATE_HOME is saved here and put back at the end, since the test points it into the
  // scratch folder while it looks up the work folder.
  const std::string kept = before ? before : "";
  ASSERT_EQ(::setenv("XDG_STATE_HOME", (scratch_.path() / "state").c_str(), 1), 0);
  // A second studio, with no run URL, on a port of its own.
  StudioServer studio;
  std::string error;
  ASSERT_TRUE(studio.start(StudioSettings{site_.string(), 0, ""}, error)) << error;
  std::thread serving([&studio] { studio.serve(); });
  httplib::Client client("127.0.0.1", studio.port());
  auto runUrl = [&] {
    const httplib::Result answer = client.Get(("/" + studio.token() + "/api/page?path=order-form.html").c_str());
    return answer && answer->status == 200 ? Json::parse(answer->body)["runUrl"].get<std::string>() : "no answer";
  };
  const fs::path work = cli::defaultWorkFolder(site_);
  fs::create_directories(work);
  struct Row {
    std::optional<std::string> file;  // what the work folder's address file holds; none: no file
    std::string link;
  };
  // No file gives no link; a loopback address gives that base plus the page; another host, or a
  // path with .. in it, gives no link.
  const Row rows[] = {
      {std::nullopt, ""},
      {"http://127.0.0.1:8123/\n", "http://127.0.0.1:8123/order-form.jsp"},
      {"http://example.com:8123/\n", ""},
      {"http://127.0.0.1:8123/../../x\n", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file.value_or("no file"));
    std::error_code ec;
    // Each row starts with no address file; the error_code form lets a missing file pass.
    fs::remove(cli::servedAddressFile(work), ec);
    if (row.file) writeFile(cli::servedAddressFile(work), *row.file);
    EXPECT_EQ(runUrl(), row.link);
  }
  // Stopped and joined before the environment is put back.
  studio.stop();
  serving.join();
  if (before)
    ::setenv("XDG_STATE_HOME", kept.c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
}

TEST(StudioCommand, RefusesWhatItCannotServe) {
  test::ScratchDir scratch;
  writeFile(scratch.path() / "page.html", "<HTML><BODY></BODY></HTML>");
  const std::string folder = scratch.path().string();
  struct Row {
    std::vector<std::string> args;
    const char* says;  // part of the message on standard error
  };
  // Each cannot be served: no folder, a file for a folder, a port that is
  // none, a running site that is no web address.
  const Row rows[] = {
      {{"studio", folder + "/missing"}, "cannot open the site folder"},
      {{"studio", folder + "/page.html"}, "cannot open the site folder"},
      {{"studio", "--port", "70000", folder}, "--port"},
      {{"studio", "--run-url", "file:///etc", folder}, "http://"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    const test::RunResult run = test::runVxsp(row.args);
    // 70000 is past the highest port, 65535, and a file: address is not http; each run exits with
    // 2, says why on standard error and writes nothing to standard output.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
}

// `vxsp studio` in a process of its own that may write no file larger than
// `limit` bytes: a save of a larger file stops half way, killing the process
// (SIGXFSZ as it comes) or failing the write (SIGXFSZ ignored).
class LimitedStudio {
 public:
  // On any failure port_ stays 0, so serving() is false and the test stops at its ASSERT.
  LimitedStudio(const fs::path& site, rlim_t limit, bool ignoreSignal) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    // In the child, the size cap and the SIGXFSZ setting carry over through execl; standard output
    // goes to the pipe and standard error is dropped.
    if (pid_ == 0) {
      const rlimit fileSize{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &fileSize);
      std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
      ::dup2(out[1], STDOUT_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
      ::execl(VXSP_PATH, VXSP_PATH, "studio", site.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line names the address: "... at http://127.0.0.1:PORT/TOKEN/".
    std::string line;
    pollfd ready{out[0], POLLIN, 0};
    char c = 0;
    // Reads one byte at a time up to the first newline; each byte waits at most 10 seconds, and
    // end of file or an error ends the loop.
    while (line.find('\n') == std::string::npos && ::poll(&ready, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1)
      line += c;
    ::close(out[0]);
    const std::size_t at = line.find("http://127.0.0.1:");
    if (at == std::string::npos) return;
    const std::string rest = line.substr(at + 17);
    port_ = std::stoi(rest);
    prefix_ = rest.substr(rest.find('/'));
    prefix_.erase(prefix_.find_last_not_of("\n") + 1);
  }
  // A child not yet waited for is killed and reaped, so no test leaves a studio running.
  ~LimitedStudio() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  LimitedStudio(const LimitedStudio&) = delete;
  LimitedStudio& operator=(const LimitedStudio&) = delete;

  bool serving() const { return port_ > 0; }
  httplib::Result post(const std::string& path, const Json& body) {
    httplib::Client client("127.0.0.1", port_);
    return client.Post((prefix_ + path).c_str(), body.dump(), "application/json");
  }
  // The wait status once the process ended (waited for up to ten seconds), -1 while it runs.
  int exitStatus() {
    if (ended_) return status_;
    // 1000 checks 10 ms apart make the ten seconds; WNOHANG keeps each check from blocking.
    for (int i = 0; i < 1000; ++i) {
      if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string prefix_;
  bool ended_ = false;
  int status_ = 0;
};

TEST(StudioSave, ASaveStoppedHalfWayLeavesTheOldFile) {
  // Runs twice: with SIGXFSZ at its default the write kills the studio; with it ignored the write
  // fails and the studio answers.
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "the studio killed while it writes" : "the write failing");
    test::ScratchDir scratch;
    const fs::path site = scratch.path() / "site";
    fs::create_directories(site);
    fs::copy_file(kExamples / "order-form.html", site / "order-form.html");
    const std::string original = test::readFile(site / "order-form.html");
    // Smaller than the page, so that its new text cannot be written whole.
    LimitedStudio studio(site, 4096, !killed);
    ASSERT_TRUE(studio.serving());
    const httplib::Result edited =
        studio.post("api/page/events", {{"path", "order-form.html"}, {"events", {{"RequestStart", "count = 0;"}}}});
    ASSERT_TRUE(edited && edited->status == 200) << (edited ? edited->body : "no answer");

    const httplib::Result saved = studio.post("api/page/save", {{"path", "order-form.html"}});
    if (killed) {
      // The process dies during the save, so no reply comes; its wait status must show SIGXFSZ.
      EXPECT_FALSE(saved) << "the studio answered the save it could not finish";
      const int status = studio.exitStatus();
      EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    } else {
      ASSERT_TRUE(saved);
      // A failed save answers 500 naming the file, and the studio still serves a reload.
      EXPECT_EQ(saved->status, 500);
      EXPECT_NE(saved->body.find("order-form.html"), std::string::npos) << saved->body;
      const httplib::Result after = studio.post("api/page/reload", {{"path", "order-form.html"}});
      EXPECT_TRUE(after && after->status == 200) << "the studio goes on after a failed save";
      for (const auto& entry : fs::directory_iterator(site)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
      }
    }
    // Either way the page on disk keeps its original bytes.
    EXPECT_EQ(test::readFile(site / "order-form.html"), original);
  }
}

}  // namespace
}  // namespace vx::studio
