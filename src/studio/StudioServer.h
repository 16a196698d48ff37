#pragma once
// The studio's HTTP server: the front end, the JSON API over the site's
// pages and their drafts, and the pages' design copies. It listens on the
// loopback address only and answers only requests whose path starts with the
// run's access token ("/TOKEN/..."); every other request is refused.
//
//   GET  /TOKEN/                    the application (app/ holds its files)
//   GET  /TOKEN/api/site            the pages with their check status
//   GET  /TOKEN/api/page?path=P     an open page's state (PageState.h)
//   POST /TOKEN/api/page/control    {path, id, edits, linkArguments?}: a control's tag
//   POST /TOKEN/api/page/events     {path, events: {NAME: script or null}}: BODY's event attributes
//   POST /TOKEN/api/page/model      {path, model}: the object model, from the editor's form
//   POST /TOKEN/api/page/save       {path}: the changed files written
//   POST /TOKEN/api/page/reload     {path}: the draft dropped, the files read again
//   GET  /TOKEN/design/P            the design copy of page P; other files of the site as they are
#include <memory>
#include <string>
#include <vector>

namespace vx::studio {

struct StudioSettings {
  std::string siteFolder;
  int port = 0;        // 0: any free port
  std::string runUrl;  // where `vxsp run` serves the site; empty when it does not
};

class StudioServer {
 public:
  StudioServer();
  ~StudioServer();
  StudioServer(const StudioServer&) = delete;
  StudioServer& operator=(const StudioServer&) = delete;

  // Opens the site folder and binds the port on 127.0.0.1. False with
  // `error` set when either fails.
  bool start(const StudioSettings& settings, std::string& error);
  int port() const noexcept;
  const std::string& token() const noexcept;
  // "http://127.0.0.1:PORT/TOKEN/": what the author opens.
  std::string url() const;

  // Answers requests until stop() is called (from any thread). False when
  // the server could not listen.
  bool serve();
  void stop();

  // The open pages with changes not saved.
  std::vector<std::string> unsavedPages();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vx::studio
