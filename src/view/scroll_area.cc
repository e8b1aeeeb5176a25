#include "view/scroll_area.h"

#include <algorithm>
#include <vector>

namespace view {
namespace {

// The bind tag of the widgets whose wheel scrolls the area.
constexpr const char* kWheelTag = "CztScrollArea";
// Pixels per step of the wheel or of a scroll bar's arrow.
constexpr int kScrollStep = 24;

int to_int(const std::vector<std::string>& args, size_t i) {
  return i < args.size() ? std::stoi(args[i]) : 0;
}

}  // namespace

ScrollArea::ScrollArea(tk::Interp& tk, std::string frame)
    : tk_(tk),
      frame_(std::move(frame)),
      canvas_(frame_ + ".canvas"),
      content_(canvas_ + ".content"),
      spacer_(content_ + ".spacer"),
      x_bar_(frame_ + ".x"),
      y_bar_(frame_ + ".y"),
      resized_command_("::czt::area_resized"),
      room_command_("::czt::area_room"),
      wheel_command_("::czt::area_wheel") {
  tk_.define(resized_command_, [this](const std::vector<std::string>& a) {
    on_content_resized({to_int(a, 0), to_int(a, 1)});
  });
  tk_.define(room_command_, [this](const std::vector<std::string>&) { update_bars(); });
  // The steps come from the binding: X's wheel buttons give one each way; elsewhere
  // the wheel's delta, 120 a notch.
  tk_.define(wheel_command_, [this](const std::vector<std::string>& a) {
    if (a.size() != 2) return;
    const int delta = std::stoi(a[1]);
    const int steps = std::abs(delta) >= 120 ? -delta / 120 : (delta < 0 ? 1 : -1);
    scroll(a[0] == "x", steps);
  });
}

ScrollArea::~ScrollArea() {
  // The content's and the room's bindings name this object's commands.
  tk_.try_call({"bind", content_, "<Configure>", ""});
  tk_.try_call({"bind", frame_, "<Configure>", ""});
  for (const char* event : {"<MouseWheel>", "<Shift-MouseWheel>", "<Button-4>", "<Button-5>",
                            "<Shift-Button-4>", "<Shift-Button-5>"})
    tk_.try_call({"bind", kWheelTag, event, ""});
  for (const std::string& name : {resized_command_, room_command_, wheel_command_})
    tk_.try_call({"rename", name, ""});
}

void ScrollArea::build() {
  tk_.call({"frame", frame_});
  tk_.call({"canvas", canvas_, "-highlightthickness", 0, "-borderwidth", 0, "-width", 1, "-height",
            1, "-xscrollincrement", kScrollStep, "-yscrollincrement", kScrollStep,
            "-xscrollcommand", tk::Arg{x_bar_, "set"}, "-yscrollcommand", tk::Arg{y_bar_, "set"}});
  tk_.call({"scrollbar", x_bar_, "-orient", "horizontal", "-command", tk::Arg{canvas_, "xview"}});
  tk_.call({"scrollbar", y_bar_, "-orient", "vertical", "-command", tk::Arg{canvas_, "yview"}});
  tk_.call({"frame", content_});
  tk_.call({"frame", spacer_, "-width", 1, "-height", 0});
  tk_.call({"pack", spacer_, "-side", "bottom"});
  tk_.call({canvas_, "create", "window", 0, 0, "-anchor", "nw", "-window", content_});
  tk_.call({"grid", canvas_, "-row", 0, "-column", 0, "-sticky", "nsew"});
  tk_.call({"grid", "rowconfigure", frame_, 0, "-weight", 1});
  tk_.call({"grid", "columnconfigure", frame_, 0, "-weight", 1});
  tk_.call({"bind", content_, "<Configure>", resized_command_ + " %w %h"});
  tk_.call({"bind", frame_, "<Configure>", room_command_});
  tk_.call({"bind", kWheelTag, "<MouseWheel>", wheel_command_ + " y %D; break"});
  tk_.call({"bind", kWheelTag, "<Shift-MouseWheel>", wheel_command_ + " x %D; break"});
  tk_.call({"bind", kWheelTag, "<Button-4>", wheel_command_ + " y 1; break"});
  tk_.call({"bind", kWheelTag, "<Button-5>", wheel_command_ + " y -1; break"});
  tk_.call({"bind", kWheelTag, "<Shift-Button-4>", wheel_command_ + " x 1; break"});
  tk_.call({"bind", kWheelTag, "<Shift-Button-5>", wheel_command_ + " x -1; break"});
  attach_wheel(canvas_);
  attach_wheel(content_);
}

void ScrollArea::attach_wheel(const std::string& widget) {
  std::vector<std::string> tags = tk_.call_list({"bindtags", widget});
  if (std::find(tags.begin(), tags.end(), kWheelTag) != tags.end()) return;
  // Before the widget's class, whose wheel would scroll a cell's own text.
  tags.insert(tags.begin(), kWheelTag);
  tk_.call({"bindtags", widget, tk::Arg::list(tags)});
}

void ScrollArea::on_content_resized(Size size) {
  content_size_ = size;
  // The canvas asks for the whole content: with room enough, no bar shows.
  tk_.call({canvas_, "configure", "-scrollregion", tk::Arg{0, 0, size.width, size.height}, "-width",
            size.width, "-height", size.height});
  update_bars();
  if (resize_hook_) resize_hook_();
}

void ScrollArea::update_bars() {
  const Size room{std::stoi(tk_.call({"winfo", "width", frame_})),
                  std::stoi(tk_.call({"winfo", "height", frame_}))};
  const Size thickness{std::stoi(tk_.call({"winfo", "reqwidth", y_bar_})),
                       std::stoi(tk_.call({"winfo", "reqheight", x_bar_}))};
  const ScrollBars need = bars_needed(room, content_size_, thickness);
  // The content is as wide as the canvas at least, so that what fills its width (a
  // bar over the table) fills the area's.
  const int canvas_width = room.width - (need.vertical ? thickness.width : 0);
  tk_.call({spacer_, "configure", "-width", std::max(1, canvas_width)});
  if (need == bars_) return;
  bars_ = need;
  if (need.vertical) {
    tk_.call({"grid", y_bar_, "-row", 0, "-column", 1, "-sticky", "ns"});
  } else {
    tk_.call({"grid", "remove", y_bar_});
    tk_.call({canvas_, "yview", "moveto", 0});
  }
  if (need.horizontal) {
    tk_.call({"grid", x_bar_, "-row", 1, "-column", 0, "-sticky", "ew"});
  } else {
    tk_.call({"grid", "remove", x_bar_});
    tk_.call({canvas_, "xview", "moveto", 0});
  }
}

void ScrollArea::scroll_to_start() {
  tk_.call({canvas_, "xview", "moveto", 0});
  tk_.call({canvas_, "yview", "moveto", 0});
}

void ScrollArea::scroll(bool sideways, int steps) {
  if (sideways ? !bars_.horizontal : !bars_.vertical) return;
  tk_.call({canvas_, sideways ? "xview" : "yview", "scroll", steps, "units"});
}

}  // namespace view
