#include "app/dialog_lines.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text/utf8.h"

namespace app {
namespace {

// East Asian wide characters (Unicode's East_Asian_Width W and F, in blocks): in
// Japanese text a line may break between any two of them.
bool is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool is_gap(char32_t c) { return c == U' ' || c == U'\t'; }

bool is_url_break(char32_t c) { return c == U'/' || c == U'?' || c == U'&' || c == U'='; }

bool may_break_between(char32_t before, char32_t after) {
  return (is_wide(before) || is_wide(after)) && !is_closing_mark(after) && !is_opening_mark(before);
}

// A piece of a paragraph that stays on one line; a line may break before each.
struct Unit {
  std::u32string gap;  // the spaces before it, dropped at a break
  std::u32string text;
  int url = -1;  // which URL of the paragraph it is part of; -1 for none
};

class Paragraph {
 public:
  explicit Paragraph(std::u32string_view text) {
    std::u32string gap;
    for (size_t i = 0; i < text.size();) {
      if (is_gap(text[i])) {
        gap += text[i++];
        continue;
      }
      size_t end = i;
      while (end < text.size() && !is_gap(text[end])) ++end;
      const std::u32string_view run = text.substr(i, end - i);
      const size_t url = find_url(run);
      add_text(gap, run.substr(0, url));
      if (url != std::u32string_view::npos) {
        // A URL's characters are printable ASCII; text may follow it without a space.
        size_t url_end = url;
        while (url_end < run.size() && run[url_end] > U' ' && run[url_end] < 0x7F) ++url_end;
        add_url(gap, run.substr(url, url_end - url));
        add_text(gap, run.substr(url_end));
      }
      gap.clear();
      i = end;
    }
  }

  const std::vector<Unit>& units() const { return units_; }

 private:
  static size_t find_url(std::u32string_view run) {
    const size_t secure = run.find(U"https://");
    const size_t plain = run.find(U"http://");
    return std::min(secure, plain);
  }

  // The break before a piece is no break if the piece starts with a closing mark
  // or the one before ends with an opening mark: the two stay together. Inside a
  // URL only the URL's own rule holds ("?" and "%" are no closing marks there).
  void push(std::u32string& gap, std::u32string_view text, int url) {
    if (text.empty()) return;
    const bool same_url = url >= 0 && !units_.empty() && units_.back().url == url;
    if (!units_.empty() && !same_url &&
        (is_closing_mark(text.front()) || is_opening_mark(units_.back().text.back()))) {
      Unit& last = units_.back();
      last.text += gap;
      last.text += text;
      if (url >= 0) last.url = url;
    } else {
      units_.push_back(Unit{gap, std::u32string(text), url});
    }
    gap.clear();
  }

  void add_text(std::u32string& gap, std::u32string_view text) {
    size_t start = 0;
    for (size_t i = 1; i < text.size(); ++i) {
      if (!may_break_between(text[i - 1], text[i])) continue;
      push(gap, text.substr(start, i - start), -1);
      start = i;
    }
    push(gap, text.substr(start), -1);
  }

  // A URL's pieces: its scheme with "://", then pieces that each end after a "/",
  // "?", "&" or "=".
  void add_url(std::u32string& gap, std::u32string_view url) {
    const int id = urls_++;
    size_t start = url.find(U"://") + 3;
    push(gap, url.substr(0, start), id);
    for (size_t i = start; i < url.size(); ++i) {
      if (!is_url_break(url[i])) continue;
      push(gap, url.substr(start, i + 1 - start), id);
      start = i + 1;
    }
    push(gap, url.substr(start), id);
  }

  std::vector<Unit> units_;
  int urls_ = 0;
};

class LineFiller {
 public:
  LineFiller(int width, const MeasureLine& measure) : width_(width), measure_(measure) {}

  void fill(const std::vector<Unit>& units) {
    for (size_t k = 0; k < units.size();) {
      if (units[k].url < 0) {
        place(units[k++]);
        continue;
      }
      size_t end = k;
      std::u32string whole;
      for (; end < units.size() && units[end].url == units[k].url; ++end) whole += units[end].text;
      if (!line_.empty() && !fits(line_ + units[k].gap + whole)) emit();
      if (line_.empty() ? fits(whole) : true) {
        line_ += line_.empty() ? whole : units[k].gap + whole;
      } else {
        for (; k < end; ++k) place(units[k]);
      }
      k = end;
    }
    emit();
  }

  std::vector<std::u32string> take_lines() { return std::move(lines_); }

 private:
  bool fits(const std::u32string& line) const { return measure_(text::to_utf8(line)) <= width_; }

  void emit() {
    lines_.push_back(std::move(line_));
    line_.clear();
  }

  void place(const Unit& unit) {
    if (line_.empty()) {
      line_ = unit.text;
    } else if (std::u32string joined = line_ + unit.gap + unit.text; fits(joined)) {
      line_ = std::move(joined);
    } else {
      emit();
      line_ = unit.text;
    }
    cut_while_too_wide(unit.url >= 0);
  }

  // A piece wider than a line by itself is cut where the width runs out, moved back
  // so that no line starts with a closing mark or ends with an opening one; a URL's
  // piece is cut before a "%" where it can, so that no encoded character is split.
  void cut_while_too_wide(bool url) {
    while (line_.size() > 1 && !fits(line_)) {
      size_t fitting = 1;  // the longest start that fits, one character at least
      size_t lo = 2, hi = line_.size() - 1;
      while (lo <= hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (fits(line_.substr(0, mid))) {
          fitting = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      size_t cut = fitting;
      while (cut > 1 && (is_closing_mark(line_[cut]) || is_opening_mark(line_[cut - 1]))) --cut;
      if (is_closing_mark(line_[cut]) || is_opening_mark(line_[cut - 1])) cut = fitting;
      if (url) {
        size_t before_percent = cut;
        while (before_percent > 1 && before_percent > cut / 2 && line_[before_percent] != U'%')
          --before_percent;
        if (line_[before_percent] == U'%') cut = before_percent;
      }
      lines_.push_back(line_.substr(0, cut));
      line_.erase(0, cut);
    }
  }

  int width_;
  const MeasureLine& measure_;
  std::u32string line_;
  std::vector<std::u32string> lines_;
};

}  // namespace

bool is_closing_mark(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"。、，．」』）】〕〉》］｝！？・：；ー〜…‥ゝゞ々"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
      U")]},.:;!?%”’»";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool is_opening_mark(char32_t c) {
  static constexpr std::u32string_view kOpening = U"「『（【〔〈《［｛([{“‘„«";
  return kOpening.find(c) != std::u32string_view::npos;
}

std::string break_dialog_lines(std::string_view text, int width, const MeasureLine& measure) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? end : end - start);
    LineFiller filler(width, measure);
    filler.fill(Paragraph(text::to_utf32(paragraph)).units());
    for (const std::u32string& line : filler.take_lines()) {
      if (!out.empty() || start > 0) out += '\n';
      out += text::to_utf8(line);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace app
