#include "app/connection_warm_up.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {
// The binding tags that carry the signs, ahead of the widgets' own tags: the main
// window's for the pointer, the word field's for the focus, the keys and the pastes.
struct SignTag {
  const char* name;
  std::vector<const char*> events;
};
const SignTag kWindowSigns{"CztWindowSigns", {"<Enter>"}};
const SignTag kFieldSigns{"CztFieldSigns",
                          {"<FocusIn>", "<KeyPress>", "<<Paste>>", "<<PasteSelection>>"}};
constexpr const char* kSignCommand = "::czt::expect_lookup";
}  // namespace

ConnectionWarmUp::ConnectionWarmUp(tk::Interp& tk, reader::SiteReader& site_reader)
    : tk_(tk), site_reader_(site_reader) {
  // A key is a sign unless it is the one that starts the lookup itself.
  tk_.define(kSignCommand, [this](const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "Return" || args[0] == "KP_Enter")) return;
    expect_lookup();
  });
}

ConnectionWarmUp::~ConnectionWarmUp() {
  for (const SignTag* tag : {&kWindowSigns, &kFieldSigns}) {
    for (const char* event : tag->events) tk_.try_call({"bind", tag->name, event, ""});
  }
}

void ConnectionWarmUp::bind_signs(const std::string& root, const std::string& entry) {
  for (const auto& [widget, tag] :
       {std::pair{root, &kWindowSigns}, std::pair{entry, &kFieldSigns}}) {
    for (const char* event : tag->events) {
      // Tk puts the key's name in as one word of the command (for other events, "??").
      tk_.call({"bind", tag->name, event, std::string(kSignCommand) + " %K"});
    }
    std::vector<std::string> tags = tk_.call_list({"bindtags", widget});
    if (std::find(tags.begin(), tags.end(), tag->name) != tags.end())
      continue;  // a window built before
    tags.insert(tags.begin(), tag->name);
    tk_.call({"bindtags", widget, tk::Arg::list(tags)});
  }
}

void ConnectionWarmUp::expect_lookup() { site_reader_.warm_up(*this); }

void ConnectionWarmUp::watch_socket(std::intptr_t socket, int wanted,
                                    std::function<void(int)> ready) {
  const bool read = (wanted & kReadable) != 0;
  const bool write = (wanted & kWritable) != 0;
  sources_.watch_socket(socket, read, write,
                        [ready = std::move(ready)](bool readable, bool writable) {
                          ready((readable ? kReadable : 0) | (writable ? kWritable : 0));
                        });
}

void ConnectionWarmUp::set_timer(std::chrono::milliseconds delay, std::function<void()> due) {
  sources_.set_timer(static_cast<long>(delay.count()), std::move(due));
}

void ConnectionWarmUp::cancel_timer() { sources_.cancel_timer(); }

}  // namespace app
