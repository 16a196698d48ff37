/*
 * Serves the studio over HTTP on 127.0.0.1. A pre-routing handler refuses any request whose path
 * does not begin with the access token; the routes then answer with embedded front-end files, a
 * JSON API over the open pages, and design copies of the pages and the site's files. State holds
 * the settings, the site folder, the background checks and the open drafts. The API handlers parse
 * the body, get a draft through draftFor under draftsMutex, edit it and answer with its full page
 * state, while guarded turns thrown exceptions into JSON errors. start opens the folder, creates
 * the checks, sets up the routes and binds the port; serve then blocks until stop is called.
 */
#include "studio/StudioServer.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/CliSupport.h"
#include "cli/RunWorkFolder.h"
#include "host/PageServices.h"
#include "links/LinkArg.h"
#include "model/ServerEvent.h"
#include "studio/AccessToken.h"
#include "studio/ControlSummary.h"
#include "studio/DesignCopy.h"
#include "studio/ModelForm.h"
#include "studio/PageDraft.h"
#include "studio/PageState.h"
#include "studio/SiteChecks.h"
#include "studio/SiteFolder.h"
#include "studio/StudioAssets.h"

namespace vx::studio {
namespace {

using Json = nlohmann::ordered_json;
using httplib::Request;
using httplib::Response;

constexpr const char* kJson = "application/json";

// The policy of the application's own pages: nothing but its own files.
constexpr const char* kApplicationPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; frame-src 'self'; "
    "connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// A request the studio answers with a status and a message instead of a result.
struct RequestRefused : std::runtime_error {
  // The HTTP status that guarded answers with; the message becomes the JSON error.
  RequestRefused(int status, const std::string& message) : std::runtime_error(message), status(status) {}
  int status;
};

void sendJson(Response& response, int status, const Json& body) {
  response.status = status;
  // Writes compact output without ASCII escaping, and replaces invalid UTF-8 in strings instead of
  // throwing, so a page with stray bytes still gets an answer.
  response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), kJson);
}

std::string contentTypeOf(std::string_view name) {
  // Only the text after the last dot counts, folded to lower case: 'Logo.PNG' gives image/png,
  // while a name with no dot or an unknown extension gives application/octet-stream.
  const std::size_t dot = name.rfind('.');
  std::string extension = dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::map<std::string, std::string> kTypes = {
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"json", kJson},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"gif", "image/gif"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"ico", "image/x-icon"},
      {"txt", "text/plain; charset=utf-8"},
  };
  const auto found = kTypes.find(extension);
  return found != kTypes.end() ? found->second : "application/octet-stream";
}

bool isPagePath(std::string_view path) {
  std::string lower(path);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The test ignores case, so 'Index.HTM' is a page.
  return lower.ends_with(".html") || lower.ends_with(".htm");
}

Json parseBody(const Request& request) {
  // Malformed JSON throws a json exception, which guarded answers with 400.
  Json body = Json::parse(request.body);
  if (!body.is_object()) throw RequestRefused(400, "the request's body is not a JSON object");
  return body;
}

std::string requiredText(const Json& body, const char* name) {
  const auto found = body.find(name);
  // A field that is missing or not a string gives 400.
  if (found == body.end() || !found->is_string()) {
    throw RequestRefused(400, std::string("the request names no ") + name);
  }
  return found->get<std::string>();
}

Json issueJson(const FieldIssue& issue) {
  return {{"section", issue.section},
          {"index", issue.index},
          {"field", issue.field},
          {"severity", issue.error ? "error" : "warning"},
          {"message", issue.message}};
}

// The text of a link's arguments made by a link argument collection from
// rows of {name, binding, value}; empty for no rows.
std::string linkArgumentText(const Json& rows) {
  // Each row must hold the string fields name, binding and value, or at() and get throw json
  // exceptions that are answered with 400; AddLinkArg takes them in the order name, value,
  // binding.
  ComPtr<CLinkArgCollection> collection = make<CLinkArgCollection>();
  for (const Json& row : rows) {
    const auto text = [&](const char* name) { return cli::toUtf16(row.at(name).get<std::string>()); };
    collection->AddLinkArg(BStr(text("name")), BStr(text("value")), BStr(text("binding")));
  }
  BStr text;
  // A failed write becomes a runtime_error, which guarded answers with 500.
  if (const HRESULT hr = collection->Write(&text); failed(hr)) {
    throw std::runtime_error("the link arguments could not be written (status " + cli::formatStatus(hr) + ")");
  }
  return cli::toUtf8(text.view());
}

AttributeEdit attributeEdit(const Json& edit) {
  AttributeEdit result;
  result.name = edit.at("name").get<std::string>();
  // remove takes priority over bare, and an edit that is neither must carry a string value.
  if (edit.value("remove", false)) {
    result.kind = AttributeEdit::Kind::Remove;
  } else if (edit.value("bare", false)) {
    result.kind = AttributeEdit::Kind::Bare;
  } else {
    result.value = edit.at("value").get<std::string>();
  }
  return result;
}

bool isNameAttribute(std::string_view name) {
  auto same = [&](std::string_view other) {
    // Each character of name is upper-cased and compared with the literal, and the lengths must
    // agree, so 'id' and 'Name' match but 'ids' does not.
    return std::equal(name.begin(), name.end(), other.begin(), other.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
  };
  return same("NAME") || same("ID");
}

}  // namespace

struct StudioServer::State {
  StudioSettings settings;
  SiteFolder site;
  AccessToken token;
  httplib::Server http;
  int port = 0;
  // Created in start only after site is open, because the checks keep a reference to site and
  // start working at once.
  std::unique_ptr<SiteChecks> checks;
  // The open pages, by path. One request at a time works on them.
  std::mutex draftsMutex;
  // Keyed by the relative path exactly as requests send it.
  std::map<std::string, std::unique_ptr<PageDraft>> drafts;

  std::string prefix() const { return "/" + token.text(); }

  // The open page at `path`, opened now when it is not yet. A page without
  // changes is read again when its files changed on disk (nothing is lost).
  // Holds draftsMutex.
  PageDraft& draftFor(const std::string& path) {
    std::string error;
    // The path is resolved first, so a path outside the folder or through a link is refused with
    // 403 before any draft is looked up or opened.
    if (!site.resolve(path, error)) throw RequestRefused(403, error);
    if (!isPagePath(path)) throw RequestRefused(400, "'" + path + "' is not a page (.html or .htm)");
    auto found = drafts.find(path);
    if (found != drafts.end()) {
      PageDraft& draft = *found->second;
      // A draft with unsaved changes is kept even when its files changed on disk, so its edits
      // survive and a later save reports the conflict. A draft without changes is kept only while
      // nothing on disk changed; otherwise it is dropped and reopened below.
      if (draft.pageChanged() || draft.modelChanged() || draft.changedOnDisk(site).empty()) return draft;
      drafts.erase(found);
    }
    auto draft = std::make_unique<PageDraft>();
    // A page that cannot be opened is answered with 404, and nothing is stored in drafts.
    if (!draft->open(site, path, error)) throw RequestRefused(404, error);
    return *drafts.emplace(path, std::move(draft)).first->second;
  }

  // Where the running pages are: as --run-url says, else where `vxsp run`
  // serves the site from its default work folder right now (none when it
  // does not).
  std::string runUrl() const {
    // The --run-url setting takes priority; otherwise the address comes from the work folder of
    // `vxsp run` and may be empty.
    return settings.runUrl.empty() ? cli::servedAddressOf(settings.siteFolder) : settings.runUrl;
  }

  Json state(const PageDraft& draft) { return pageState(draft, site, PageStateSettings{runUrl()}); }

  void siteList(const Request&, Response& response) {
    std::vector<SitePageStatus> pages;
    std::string error;
    // The site is listed without holding draftsMutex, so page edits can go on while the folder is
    // scanned.
    if (!checks->pages(pages, error)) throw RequestRefused(500, error);
    std::map<std::string, bool> edited;
    {
      const std::lock_guard lock(draftsMutex);
      // Only the edited flags are gathered under the lock; pages that are not open are absent from
      // the map and read as false below through operator[].
      for (const auto& [path, draft] : drafts) edited[path] = draft->pageChanged() || draft->modelChanged();
    }
    Json list = Json::array();
    std::size_t pending = 0;
    for (const SitePageStatus& page : pages) {
      Json status = nullptr;
      if (page.status) {
        status = {{"errors", page.status->errors}, {"warnings", page.status->warnings}};
        if (!page.status->failure.empty()) status["failure"] = page.status->failure;
      } else {
        // A page whose check has not finished gets a null status and is counted in pending.
        ++pending;
      }
      list.push_back({{"path", page.page.path},
                      {"modelPath", page.page.modelPath},
                      {"hasModel", page.page.hasModel},
                      {"status", std::move(status)},
                      {"edited", edited[page.page.path]}});
    }
    sendJson(response, 200,
             {{"site", site.root()}, {"runUrl", runUrl()}, {"pages", std::move(list)}, {"pending", pending}});
  }

  void page(const Request& request, Response& response) {
    const std::lock_guard lock(draftsMutex);
    // A missing path parameter gives an empty path, which resolve refuses, so the answer is 403.
    sendJson(response, 200, state(draftFor(request.get_param_value("path"))));
  }

  void editControl(const Request& request, Response& response) {
    const Json body = parseBody(request);
    const std::lock_guard lock(draftsMutex);
    PageDraft& draft = draftFor(requiredText(body, "path"));
    // The number of the tag whose attributes change; if it is missing or not a number, guarded
    // answers with 400.
    const std::size_t id = body.at("id").get<std::size_t>();
    std::vector<AttributeEdit> edits;
    for (const Json& edit : body.value("edits", Json::array())) edits.push_back(attributeEdit(edit));
    if (const auto rows = body.find("linkArguments"); rows != body.end() && !rows->is_null()) {
      AttributeEdit edit{"VXLINKARGS", AttributeEdit::Kind::Set, linkArgumentText(*rows)};
      // No rows give empty text, which removes the attribute instead of setting it to an empty
      // value.
      if (edit.value.empty()) edit.kind = AttributeEdit::Kind::Remove;
      edits.push_back(std::move(edit));
    }
    // A radio group is one control of several tags: its name is each button's.
    std::vector<std::size_t> elements = {id};
    const PageServices page = makePageServices(draft.parse(), draft.fileName());
    for (const ControlSummary& control : summarizeControls(page)) {
      // When id belongs to a control made of several tags, elements becomes that control's tags;
      // the loop below skips index 0 and takes it to be the tag that id names.
      if (control.id == id) elements = control.elements;
    }
    std::vector<AttributeEdit> names;
    for (const AttributeEdit& edit : edits) {
      // Only name and id edits are copied to the other tags; every other attribute edit applies to
      // the tag that id names alone.
      if (isNameAttribute(edit.name)) names.push_back(edit);
    }
    // The edits of all the tags are made on a copy, so that they count all
    // together or not at all.
    PageDraft edited = draft;
    std::string error;
    bool done = edited.editTag(id, edits, error);
    for (std::size_t i = 1; done && i < elements.size() && !names.empty(); ++i) {
      done = edited.editTag(elements[i], names, error);
    }
    if (!done) throw RequestRefused(422, error);
    // The open draft is replaced only at this point, so a refused edit leaves it as it was.
    draft = std::move(edited);
    sendJson(response, 200, state(draft));
  }

  void editEvents(const Request& request, Response& response) {
    const Json body = parseBody(request);
    const std::lock_guard lock(draftsMutex);
    PageDraft& draft = draftFor(requiredText(body, "path"));
    std::vector<AttributeEdit> edits;
    for (const auto& [name, script] : body.at("events").items()) {
      const std::u16string wanted = cli::toUtf16(name);
      const bool known = std::any_of(kServerEventNames.begin(), kServerEventNames.end(),
                                     [&wanted](std::u16string_view event) { return wanted == event; });
      // An unknown event refuses the whole request before any edit is made.
      if (!known) throw RequestRefused(400, "'" + name + "' is not a page event");
      const std::string text = script.is_null() ? std::string() : script.get<std::string>();
      // A null or empty script removes that event's attribute instead of setting it.
      edits.push_back({name, text.empty() ? AttributeEdit::Kind::Remove : AttributeEdit::Kind::Set, text});
    }
    std::string error;
    if (!draft.editBody(edits, error)) throw RequestRefused(422, error);
    sendJson(response, 200, state(draft));
  }

  void editModel(const Request& request, Response& response) {
    const Json body = parseBody(request);
    const std::lock_guard lock(draftsMutex);
    PageDraft& draft = draftFor(requiredText(body, "path"));
    std::string why;
    // If the model cannot be edited, the request is refused with 422 and the reason that
    // modelEditable gives.
    if (!modelEditable(draft, why)) throw RequestRefused(422, why);
    const BuiltModel built = buildModel(body.at("model"), draft.encoding().encoding);
    // Only an accepted model replaces the draft's model text; the issues are returned either way,
    // with status 200 even when the model is rejected.
    if (built.accepted) draft.setModelText(built.text);
    Json issues = Json::array();
    for (const FieldIssue& issue : built.issues) issues.push_back(issueJson(issue));
    sendJson(response, 200, {{"accepted", built.accepted}, {"issues", std::move(issues)}, {"state", state(draft)}});
  }

  void save(const Request& request, Response& response) {
    const Json body = parseBody(request);
    const std::lock_guard lock(draftsMutex);
    PageDraft& draft = draftFor(requiredText(body, "path"));
    std::string error;
    switch (draft.save(site, error)) {
      case SaveOutcome::Saved: sendJson(response, 200, {{"saved", true}, {"state", state(draft)}}); return;
      case SaveOutcome::Conflict:
        // On a conflict the draft keeps its edits, and the answer lists the files that changed on
        // disk.
        sendJson(response, 409, {{"error", error}, {"conflict", true}, {"files", draft.changedOnDisk(site)}});
        return;
      case SaveOutcome::Failed: sendJson(response, 500, {{"error", error}}); return;
    }
  }

  void reload(const Request& request, Response& response) {
    const Json body = parseBody(request);
    const std::string path = requiredText(body, "path");
    const std::lock_guard lock(draftsMutex);
    // Erasing the draft first makes draftFor open the page fresh from disk, which drops any
    // unsaved edits.
    drafts.erase(path);
    sendJson(response, 200, state(draftFor(path)));
  }

  void design(const Request& request, Response& response) {
    // The path captured by the '/design/(.+)' route.
    const std::string path = request.matches[1];
    if (isPagePath(path)) {
      const EmbeddedFile* frameScript = findStudioAsset("design-frame.js");
      if (!frameScript) throw std::runtime_error("the design view's script is missing from the build");
      // A fresh nonce is made for each answer, and the policy below lets only scripts that bear it
      // run.
      const std::string nonce = randomHex(16);
      std::string copy;
      TextEncoding encoding;
      {
        // The lock covers only the making of the copy; the headers and content are set after it is
        // released.
        const std::lock_guard lock(draftsMutex);
        const PageDraft& draft = draftFor(path);
        encoding = draft.encoding().encoding;
        copy = makeDesignCopy(draft.parse(), draft.fileName(), frameScript->bytes, nonce);
      }
      // The page's own scripts and handlers do not run; its styles and
      // pictures from the site do. The frame that shows it is sandboxed too.
      response.set_header("Content-Security-Policy",
                          "sandbox allow-scripts; default-src 'none'; script-src 'nonce-" + nonce +
                              "'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; font-src 'self'; "
                              "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'self'");
      // The charset names the encoding the draft was read in.
      response.set_content(copy, "text/html; charset=" + std::string(encodingName(encoding)));
      return;
    }
    std::string error;
    FileContent content;
    // Resolving separately tells a refused path (403) apart from a file that cannot be read (404).
    if (!site.resolve(path, error)) throw RequestRefused(403, error);
    if (!site.read(path, content, error)) throw RequestRefused(404, error);
    // A path that resolves but names no file reads as nullopt and is answered with 404.
    if (!content) throw RequestRefused(404, "'" + path + "' is not there");
    // The site's own files (pictures, style sheets) are for the design copy;
    // opened on their own they run nothing in the studio's origin.
    response.set_header("Content-Security-Policy",
                        "sandbox; default-src 'none'; img-src 'self' data:; "
                        "style-src 'self' 'unsafe-inline'");
    response.set_content(*content, contentTypeOf(path));
  }

  void asset(std::string_view name, Response& response) {
    const EmbeddedFile* file = findStudioAsset(name);
    if (!file) throw RequestRefused(404, "no such file of the studio: '" + std::string(name) + "'");
    response.set_header("Content-Security-Policy", kApplicationPolicy);
    response.set_content(std::string(file->bytes), contentTypeOf(name));
  }

  // Runs a handler, answering what it throws as a status: refusals as they
  // say, a request the handlers cannot read as 400, anything else as 500.
  template <class Handler>
  httplib::Server::Handler guarded(Handler handler) {
    return [this, handler](const Request& request, Response& response) {
      // (this->*handler) calls the State member the route names. RequestRefused is caught first
      // because it derives from std::exception, as json exceptions do too; in any other order
      // every refusal would become a 500.
      try {
        (this->*handler)(request, response);
      } catch (const RequestRefused& refused) {
        sendJson(response, refused.status, {{"error", refused.what()}});
      } catch (const nlohmann::json::exception& e) {
        sendJson(response, 400, {{"error", std::string("the request is not as the studio expects: ") + e.what()}});
      } catch (const std::exception& e) {
        sendJson(response, 500, {{"error", e.what()}});
      }
    };
  }

  void route() {
    // Every answer is kept out of caches, sends no referrer, and must not be sniffed as another
    // content type.
    http.set_default_headers(
        {{"Cache-Control", "no-store"}, {"Referrer-Policy", "no-referrer"}, {"X-Content-Type-Options", "nosniff"}});
    // Every request carries the token as the first part of its path.
    http.set_pre_routing_handler([this](const Request& request, Response& response) {
      // httplib compresses every text and JSON answer that the browser
      // accepts compressed, with brotli at its slowest setting: 140 ms for a
      // page's state of 140 KB, for nothing over the loopback address. So
      // the request (the server's own object, handed here as const) says it
      // accepts none before httplib looks.
      const_cast<Request&>(request).headers.erase("Accept-Encoding");
      const std::string_view path = request.path;
      const std::size_t length = token.text().size();
      // Example with a 32-character token: '/TOKEN/api/site' passes, because it is longer than 33
      // characters, starts with '/', holds the token at positions 1 to 32 and has '/' at 33;
      // '/TOKEN' on its own is refused.
      const bool carries = path.size() > length + 1 && path[0] == '/' && token.matches(path.substr(1, length)) &&
                           path[length + 1] == '/';
      if (carries) return httplib::Server::HandlerResponse::Unhandled;
      // Any other path gets a plain-text 403, and no route runs.
      response.status = 403;
      response.set_content("refused: open the address vxsp studio printed, with its access token\n",
                           "text/plain; charset=utf-8");
      return httplib::Server::HandlerResponse::Handled;
    });
    const std::string p = prefix();
    // The index and app files are not routed through guarded, because they call asset directly, so
    // these routes catch the refusal themselves.
    http.Get(p + "/", [this](const Request&, Response& response) {
      try {
        asset("index.html", response);
      } catch (const RequestRefused& refused) {
        sendJson(response, refused.status, {{"error", refused.what()}});
      }
    });
    // The name pattern allows no '/', so only embedded files can be requested by name, never a
    // path.
    http.Get(p + "/app/([A-Za-z0-9_.-]+)", [this](const Request& request, Response& response) {
      try {
        asset(request.matches[1].str(), response);
      } catch (const RequestRefused& refused) {
        sendJson(response, refused.status, {{"error", refused.what()}});
      }
    });
    http.Get(p + "/api/site", guarded(&State::siteList));
    http.Get(p + "/api/page", guarded(&State::page));
    http.Post(p + "/api/page/control", guarded(&State::editControl));
    http.Post(p + "/api/page/events", guarded(&State::editEvents));
    http.Post(p + "/api/page/model", guarded(&State::editModel));
    http.Post(p + "/api/page/save", guarded(&State::save));
    http.Post(p + "/api/page/reload", guarded(&State::reload));
    // Any path after /design/ is accepted here; design itself resolves it inside the site.
    http.Get(p + "/design/(.+)", guarded(&State::design));
  }
};

StudioServer::StudioServer() : state_(std::make_unique<State>()) {}

// Stops the listener before State, which the handlers use, is destroyed.
StudioServer::~StudioServer() { state_->http.stop(); }

bool StudioServer::start(const StudioSettings& settings, std::string& error) {
  State& s = *state_;
  s.settings = settings;
  // The folder is opened before SiteChecks is created, because the checks' thread reads it at once
  // through a reference.
  if (!s.site.open(settings.siteFolder, error)) return false;
  s.checks = std::make_unique<SiteChecks>(s.site);
  // The routes and the token check are in place before the port is bound.
  s.route();
  if (settings.port == 0) {
    // Port 0 asks for any free port; the call returns the port chosen, or a negative number on
    // failure.
    s.port = s.http.bind_to_any_port("127.0.0.1");
    if (s.port < 0) {
      error = "cannot listen on 127.0.0.1";
      return false;
    }
  } else if (!s.http.bind_to_port("127.0.0.1", settings.port)) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(settings.port) + " (is the port in use?)";
    return false;
  } else {
    s.port = settings.port;
  }
  return true;
}

int StudioServer::port() const noexcept { return state_->port; }
const std::string& StudioServer::token() const noexcept { return state_->token.text(); }
std::string StudioServer::url() const {
  // The address printed for the user, with the token as the first part of its path.
  return "http://127.0.0.1:" + std::to_string(state_->port) + "/" + state_->token.text() + "/";
}

// Lists the drafts whose page or model changes were never saved, taken under draftsMutex so that
// no handler changes them meanwhile.
std::vector<std::string> StudioServer::unsavedPages() {
  const std::lock_guard lock(state_->draftsMutex);
  std::vector<std::string> pages;
  for (const auto& [path, draft] : state_->drafts) {
    if (draft->pageChanged() || draft->modelChanged()) pages.push_back(path);
  }
  return pages;
}

// Blocks while answering requests until stop is called, and returns false when listening fails.
bool StudioServer::serve() { return state_->http.listen_after_bind(); }
void StudioServer::stop() { state_->http.stop(); }

}  // namespace vx::studio
