#include "view/tooltip.h"

#include <algorithm>
#include <vector>

namespace view {
namespace {

constexpr const char* kBindTag = "CztTooltip";
constexpr const char* kEnterCommand = "::czt::tooltip_enter";
constexpr const char* kLeaveCommand = "::czt::tooltip_leave";

}  // namespace

Tooltip::Tooltip(tk::Interp& tk, std::string path)
    : tk_(tk), path_(std::move(path)), label_(path_ + ".text") {
  tk_.define(kEnterCommand, [this](const std::vector<std::string>& a) {
    if (!a.empty()) on_enter(a[0]);
  });
  tk_.define(kLeaveCommand, [this](const std::vector<std::string>&) { on_leave(); });
  tk_.call({"bind", kBindTag, "<Enter>", std::string(kEnterCommand) + " %W"});
  for (const char* event : {"<Leave>", "<ButtonPress>", "<Destroy>"})
    tk_.call({"bind", kBindTag, event, kLeaveCommand});
}

Tooltip::~Tooltip() {
  // Each step is best effort: the interpreter may already be tearing the window down.
  for (const char* event : {"<Enter>", "<Leave>", "<ButtonPress>", "<Destroy>"})
    tk_.try_call({"bind", kBindTag, event, ""});
  tk_.try_call({"rename", kEnterCommand, ""});
  tk_.try_call({"rename", kLeaveCommand, ""});
  tk_.try_call({"destroy", path_});
}

void Tooltip::attach(const std::string& widget, std::string text) {
  texts_[widget] = std::move(text);
  std::vector<std::string> tags = tk_.call_list({"bindtags", widget});
  if (std::find(tags.begin(), tags.end(), kBindTag) != tags.end()) return;
  tags.insert(tags.begin(), kBindTag);  // before the widget's own tag, whose handlers may `break`
  tk_.call({"bindtags", widget, tk::Arg::list(tags)});
}

void Tooltip::on_enter(const std::string& widget) {
  const unsigned long generation = ++generation_;
  tk_.after(kTooltipDelayMs, [self = std::weak_ptr<Tooltip*>(self_), widget, generation] {
    std::shared_ptr<Tooltip*> alive = self.lock();
    if (alive && generation == (*alive)->generation_) (*alive)->show(widget);
  });
}

void Tooltip::on_leave() {
  ++generation_;
  hide();
}

void Tooltip::show(const std::string& widget) {
  auto it = texts_.find(widget);
  if (it == texts_.end() || !tk_.exists(widget)) return;
  // A modal dialog holds a grab; its window is all the user should see.
  if (!tk_.call({"grab", "current"}).empty()) return;
  if (!tk_.exists(path_)) {
    tk_.call({"toplevel", path_, "-background", "black", "-borderwidth", 0});
    tk_.call({"wm", "withdraw", path_});
    tk_.call({"wm", "overrideredirect", path_, 1});
    tk_.call({"label", label_, "-background", "#ffffe0", "-foreground", "black", "-justify", "left",
              "-padx", 6, "-pady", 3});
    tk_.call({"pack", label_, "-padx", 1, "-pady", 1});
  }
  tk_.call({label_, "configure", "-text", it->second});
  // Below the widget at the pointer, kept on the screen.
  tk_.update_idletasks();
  const int screen_w = std::stoi(tk_.call({"winfo", "screenwidth", widget}));
  const int tip_w = std::stoi(tk_.call({"winfo", "reqwidth", path_}));
  int x = std::stoi(tk_.call({"winfo", "pointerx", widget}));
  if (x < 0) x = std::stoi(tk_.call({"winfo", "rootx", widget}));
  x = std::max(0, std::min(x, screen_w - tip_w));
  const int y = std::stoi(tk_.call({"winfo", "rooty", widget})) +
                std::stoi(tk_.call({"winfo", "height", widget})) + 4;
  // Appended rather than "+" + ...: GCC 12 warns wrongly (-Wrestrict) on that form at -O3.
  std::string geometry = "+";
  geometry += std::to_string(x) + "+" + std::to_string(y);
  tk_.call({"wm", "geometry", path_, geometry});
  tk_.call({"wm", "deiconify", path_});
  tk_.call({"raise", path_});
}

void Tooltip::hide() {
  if (tk_.exists(path_)) tk_.try_call({"wm", "withdraw", path_});
}

bool Tooltip::showing() {
  return tk_.exists(path_) && tk_.call({"winfo", "ismapped", path_}) == "1";
}

std::string Tooltip::text() {
  return tk_.exists(label_) ? tk_.call({label_, "cget", "-text"}) : std::string();
}

}  // namespace view
