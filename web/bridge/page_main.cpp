// The web page's host program, run by the page's worker
// (web/page/host/host_worker.js): one PageSession, reached through the C
// functions below. The worker answers the host's dialogs synchronously: it
// blocks until the page sends the user's action (host_worker.js).
#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "web/bridge/page_session.h"

namespace {

// Calls into the worker's JavaScript (host_worker.js defines both).
// kavroAsk returns the user's action as text, or null when the user gave
// up; the text goes back in memory the caller frees. (Not formatted: the
// formatter would read the JavaScript as C++.)
// clang-format off
EM_JS(char *, AskPageUser, (const char *dialog), {
  const answer = Module.kavroAsk(UTF8ToString(dialog));
  if (answer == null) return 0;
  const size = lengthBytesUTF8(answer) + 1;
  const text = _malloc(size);
  stringToUTF8(answer, text, size);
  return text;
});

EM_JS(void, TellDialogClosed, (const char *dialog), {
  Module.kavroClosed(UTF8ToString(dialog));
});
// clang-format on

class WorkerUser final : public kavro::web::PageUser {
 public:
  std::optional<std::string> Ask(const std::string &dialogJson) override {
    std::unique_ptr<char, decltype(&std::free)> answer(AskPageUser(dialogJson.c_str()), std::free);
    if (!answer) return std::nullopt;
    return std::string(answer.get());
  }
  void Closed(const std::string &dialogJson) override { TellDialogClosed(dialogJson.c_str()); }
};

WorkerUser gUser;
std::unique_ptr<kavro::web::PageSession> gSession;
std::string gAnswer;  // the last answer, alive until the next call

}  // namespace

extern "C" {

// Starts the page's document with the module file at `module` (in the
// worker's file system); answers as a request does.
EMSCRIPTEN_KEEPALIVE const char *kavro_page_start(const char *module) {
  try {
    gSession = std::make_unique<kavro::web::PageSession>(module, gUser);
    gAnswer = gSession->Handle(R"({"op": "state"})");
  } catch (const std::exception &error) {
    gSession.reset();
    gAnswer = kavro::web::ErrorAnswer(std::string("cannot start Kavro: ") + error.what());
  }
  return gAnswer.c_str();
}

// Handles one request (page_session.h); the answer is JSON text.
EMSCRIPTEN_KEEPALIVE const char *kavro_page_request(const char *request) {
  gAnswer = gSession ? gSession->Handle(request)
                     : kavro::web::ErrorAnswer("Kavro did not start: reload the page");
  return gAnswer.c_str();
}

// The art the last answer's state counted: 8 floats per object.
EMSCRIPTEN_KEEPALIVE const float *kavro_page_art() {
  return gSession ? gSession->Art().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::size_t kavro_page_art_floats() {
  return gSession ? gSession->Art().size() : 0;
}

}  // extern "C"

int main() { return 0; }
