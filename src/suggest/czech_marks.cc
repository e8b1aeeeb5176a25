#include "suggest/czech_marks.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <queue>

namespace suggest {
namespace {

struct MarkedLetter {
  char32_t marked;
  char32_t base;
};

constexpr MarkedLetter kMarkedLetters[] = {
    {U'á', U'a'}, {U'č', U'c'}, {U'ď', U'd'}, {U'é', U'e'}, {U'ě', U'e'}, {U'í', U'i'},
    {U'ň', U'n'}, {U'ó', U'o'}, {U'ř', U'r'}, {U'š', U's'}, {U'ť', U't'}, {U'ú', U'u'},
    {U'ů', U'u'}, {U'ý', U'y'}, {U'ž', U'z'}, {U'Á', U'A'}, {U'Č', U'C'}, {U'Ď', U'D'},
    {U'É', U'E'}, {U'Ě', U'E'}, {U'Í', U'I'}, {U'Ň', U'N'}, {U'Ó', U'O'}, {U'Ř', U'R'},
    {U'Š', U'S'}, {U'Ť', U'T'}, {U'Ú', U'U'}, {U'Ů', U'U'}, {U'Ý', U'Y'}, {U'Ž', U'Z'},
};

char32_t lower(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }

// Whether the word's letters all satisfy the spelling rules.
bool spelling_allows_all(std::u32string_view word) {
  for (size_t i = 0; i < word.size(); ++i)
    if (!spelling_allows(word, i, word[i])) return false;
  return true;
}

// Best-first search over the spellings: each letter that can carry a mark has its
// choices sorted by cost, and a state (one choice per letter) is popped cheapest
// first. A state's successors move one choice at or after the last one moved to its
// next dearer choice, so every spelling is reached exactly once and in order of cost.
class Enumerator {
 public:
  Enumerator(std::u32string_view typed, const std::function<bool(const std::u32string&)>& is_word,
             size_t max_checks, const MarkStatistics* statistics, double margin,
             const std::function<bool()>& time_is_up)
      : typed_(typed),
        is_word_(is_word),
        max_checks_(max_checks),
        margin_(margin),
        time_is_up_(time_is_up) {
    for (size_t i = 0; i < typed.size(); ++i) {
      const char32_t base = strip_mark(typed[i]);
      std::vector<Choice> choices;
      for (char32_t c : std::u32string(1, base) + std::u32string(marked_forms(base))) {
        if (!spelling_allows(typed, i, c)) continue;
        double cost = statistics ? statistics->cost(typed, i, c) : (c == typed[i] ? 0 : 1);
        choices.push_back({c, cost});
      }
      if (choices.empty() || (choices.size() == 1 && choices[0].letter == typed[i])) continue;
      std::sort(choices.begin(), choices.end(),
                [](const Choice& a, const Choice& b) { return a.cost < b.cost; });
      positions_.push_back(i);
      choices_.push_back(std::move(choices));
    }
  }

  void run() {
    State start{0, 0, std::vector<unsigned char>(positions_.size(), 0)};
    for (const auto& c : choices_) start.cost += c[0].cost;
    queue_.push(std::move(start));
    std::u32string word(typed_);
    while (!queue_.empty() && checks < max_checks_ && tried_ < 8 * max_checks_) {
      State s = queue_.top();
      queue_.pop();
      if (!found.empty() && s.cost > found.front().cost + margin_) break;
      ++tried_;
      int changes = 0;
      for (size_t k = 0; k < positions_.size(); ++k) {
        word[positions_[k]] = choices_[k][s.choice[k]].letter;
        changes += word[positions_[k]] != typed_[positions_[k]];
      }
      if (changes > 0 && spelling_allows_all(word)) {
        if (time_is_up_ && time_is_up_()) break;
        ++checks;
        if (is_word_(word)) found.push_back({word, s.cost});
      }
      for (size_t k = s.last; k < positions_.size(); ++k) {
        if (s.choice[k] + 1u >= choices_[k].size()) continue;
        State next = s;
        next.cost += choices_[k][s.choice[k] + 1].cost - choices_[k][s.choice[k]].cost;
        ++next.choice[k];
        next.last = k;
        queue_.push(std::move(next));
      }
    }
  }

  std::vector<MarkedWord> found;
  size_t checks = 0;

 private:
  struct Choice {
    char32_t letter;
    double cost;
  };
  struct State {
    double cost;
    size_t last;                        // the last position moved
    std::vector<unsigned char> choice;  // index into choices_ per position
    bool operator<(const State& o) const { return cost > o.cost; }  // cheapest on top
  };

  std::u32string_view typed_;
  const std::function<bool(const std::u32string&)>& is_word_;
  size_t max_checks_;
  double margin_;
  const std::function<bool()>& time_is_up_;
  // A spelling that breaks a rule costs no question, but trying it is still work:
  // the search ends after a multiple of the question budget in any case.
  size_t tried_ = 0;
  std::vector<size_t> positions_;             // letters that can take or lose a mark
  std::vector<std::vector<Choice>> choices_;  // their letters, cheapest first
  std::priority_queue<State> queue_;
};

constexpr std::u32string_view kMarkableLetters = U"acdeinorstuyz";

// The unmarked, lower-case letter at `pos` as a neighbour index: 1 to 26 for a to z,
// 0 outside the word or for any other character.
int neighbour_at(std::u32string_view word, size_t pos) {
  if (pos >= word.size()) return 0;
  const char32_t c = strip_mark(lower(word[pos]));
  return c >= U'a' && c <= U'z' ? static_cast<int>(c - U'a') + 1 : 0;
}

}  // namespace

char32_t strip_mark(char32_t c) {
  for (const MarkedLetter& m : kMarkedLetters)
    if (m.marked == c) return m.base;
  return c;
}

std::u32string strip_marks(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) c = strip_mark(c);
  return out;
}

std::u32string_view marked_forms(char32_t base) {
  switch (base) {
    case U'a':
      return U"á";
    case U'c':
      return U"č";
    case U'd':
      return U"ď";
    case U'e':
      return U"éě";
    case U'i':
      return U"í";
    case U'n':
      return U"ň";
    case U'o':
      return U"ó";
    case U'r':
      return U"ř";
    case U's':
      return U"š";
    case U't':
      return U"ť";
    case U'u':
      return U"úů";
    case U'y':
      return U"ý";
    case U'z':
      return U"ž";
    case U'A':
      return U"Á";
    case U'C':
      return U"Č";
    case U'D':
      return U"Ď";
    case U'E':
      return U"ÉĚ";
    case U'I':
      return U"Í";
    case U'N':
      return U"Ň";
    case U'O':
      return U"Ó";
    case U'R':
      return U"Ř";
    case U'S':
      return U"Š";
    case U'T':
      return U"Ť";
    case U'U':
      return U"ÚŮ";
    case U'Y':
      return U"Ý";
    case U'Z':
      return U"Ž";
    default:
      return U"";
  }
}

bool spelling_allows(std::u32string_view word, size_t pos, char32_t letter) {
  const char32_t l = lower(letter);
  const char32_t before = pos > 0 ? lower(word[pos - 1]) : 0;
  const char32_t after = pos + 1 < word.size() ? strip_mark(lower(word[pos + 1])) : 0;
  switch (l) {
    case U'ě':
      return pos > 0 && std::u32string_view(U"bpvmfdtn").find(before) != std::u32string_view::npos;
    case U'ů':
      return pos > 0;
    case U'ď':
    case U'ť':
    case U'ň':
      return after != U'e' && after != U'i';
    default:
      return true;
  }
}

void MarkStatistics::count(std::u32string_view word) {
  for (size_t i = 0; i < word.size(); ++i) {
    const char32_t letter = lower(word[i]);
    const char32_t base = strip_mark(letter);
    const size_t index = kMarkableLetters.find(base);
    if (index == std::u32string_view::npos) continue;
    const std::u32string_view forms = marked_forms(base);
    const size_t form = letter == base ? 0 : forms.find(letter) + 1;
    const int before = i > 0 ? neighbour_at(word, i - 1) : 0;
    const int after = neighbour_at(word, i + 1);
    ++by_neighbours_[before][index][after].forms[form];
    ++by_next_[index][after].forms[form];
    ++by_letter_[index].forms[form];
  }
}

double MarkStatistics::cost(std::u32string_view word, size_t pos, char32_t letter) const {
  const char32_t l = lower(letter);
  const char32_t base = strip_mark(l);
  const size_t index = kMarkableLetters.find(base);
  if (index == std::u32string_view::npos) return 0;
  const std::u32string_view forms = marked_forms(base);
  const size_t form = l == base ? 0 : forms.find(l) + 1;
  const int before = pos > 0 ? neighbour_at(word, pos - 1) : 0;
  const int after = neighbour_at(word, pos + 1);
  // The narrowest context with enough words to tell, else a wider one.
  constexpr unsigned kEnough = 20;
  const Counts* counts = nullptr;
  for (const Counts* c :
       {&by_neighbours_[before][index][after], &by_next_[index][after], &by_letter_[index]}) {
    if (c->total() >= kEnough) {
      counts = c;
      break;
    }
  }
  if (!counts) return form == 0 ? 0 : 1;  // no word list: each mark costs the same
  const double choices = 1.0 + static_cast<double>(forms.size());
  return -std::log((counts->forms[form] + 0.5) / (counts->total() + 0.5 * choices));
}

std::vector<MarkedWord> find_marked_words(std::u32string_view typed,
                                          const std::function<bool(const std::u32string&)>& is_word,
                                          size_t max_checks, const MarkStatistics* statistics,
                                          double margin, const std::function<bool()>& time_is_up) {
  Enumerator e(typed, is_word, max_checks, statistics, margin, time_is_up);
  e.run();
  return std::move(e.found);
}

}  // namespace suggest
