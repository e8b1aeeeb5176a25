#include "view/window_size.h"

#include <algorithm>
#include <vector>

namespace view {
namespace {

int winfo(tk::Interp& tk, const char* what, const std::string& window) {
  return std::stoi(tk.call({"winfo", what, window}));
}

}  // namespace

WindowSize::WindowSize(tk::Interp& tk, std::string window)
    : tk_(tk), window_(std::move(window)), configure_command_("::czt::window_configured") {
  tk_.define(configure_command_, [this](const std::vector<std::string>& a) {
    // A toplevel's bind tag reaches every widget inside it: only its own size counts.
    if (a.size() == 3 && a[0] == window_) seen({std::stoi(a[1]), std::stoi(a[2])});
  });
}

WindowSize::~WindowSize() {
  tk_.try_call({"bind", window_, "<Configure>", ""});
  tk_.try_call({"rename", configure_command_, ""});
}

void WindowSize::start(int min_width, int min_height) {
  tk_.update_idletasks();
  const Size wanted{winfo(tk_, "reqwidth", window_), winfo(tk_, "reqheight", window_)};
  tk_.call({"wm", "minsize", window_, min_width, min_height});
  learner_sized_ = false;
  started_ = true;
  // From here on the window has the sizes asked for here, or the learner's: Tk no
  // longer gives it the size its widgets ask for, which would shrink it too.
  ask({std::max(wanted.width, min_width), std::max(wanted.height, min_height)});
  tk_.call({"bind", window_, "<Configure>", configure_command_ + " %W %w %h"});
}

void WindowSize::fit_soon() {
  if (fit_pending_ || !started_) return;
  fit_pending_ = true;
  tk_.after(0, [self = std::weak_ptr<WindowSize*>(self_)] {
    if (const auto alive = self.lock()) {
      (*alive)->fit_pending_ = false;
      (*alive)->fit();
    }
  });
}

void WindowSize::fit() {
  if (!started_ || learner_sized_) return;
  tk_.update_idletasks();
  const Size wanted{winfo(tk_, "reqwidth", window_), winfo(tk_, "reqheight", window_)};
  // Up to the screen's edges from where the window stands (its maximum size, set by
  // the window for X's limits, bounds it too).
  const std::vector<std::string> most = tk_.call_list({"wm", "maxsize", window_});
  const int x = std::max(0, winfo(tk_, "rootx", window_));
  const int y = std::max(0, winfo(tk_, "rooty", window_));
  Size limit{winfo(tk_, "screenwidth", window_) - x, winfo(tk_, "screenheight", window_) - y};
  if (most.size() == 2) {
    limit.width = std::min(limit.width, std::stoi(most[0]));
    limit.height = std::min(limit.height, std::stoi(most[1]));
  }
  const Size target = grown_size(current_, wanted, limit);
  if (target != current_) ask(target);
}

void WindowSize::ask(Size size) {
  requests_.asked(size);
  current_ = size;
  tk_.call(
      {"wm", "geometry", window_, std::to_string(size.width) + "x" + std::to_string(size.height)});
}

void WindowSize::seen(Size size) {
  if (requests_.by_learner(size)) learner_sized_ = true;
  current_ = size;
}

}  // namespace view
