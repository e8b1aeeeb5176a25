#include "speech/czech_phonology.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "text/utf8.h"

namespace speech {
namespace {

struct Segment {
  Sound sound = Sound::kNone;
  bool syllabic = false;
  size_t letter = 0;  // the (first) letter it is spelled with
};

struct Word {
  std::u32string letters;
  // Per letter: a d, t or n there is soft before i, í or ě.
  std::vector<bool> soft;
  // Where the word proper begins, after a vowelless preposition spoken with it.
  size_t stem_start = 0;
  bool clitic = false;
  std::vector<Segment> segments;
};

template <size_t N>
bool in_list(std::u32string_view word, const std::u32string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool is_vowel(Sound s) { return info(s).sound_class == SoundClass::kVowel; }

bool is_vowel_letter(char32_t c) {
  const Letter* l = find_letter(c);
  return l != nullptr && is_vowel(l->sounds[0]);
}

bool has_combining_mark(std::string_view text) {
  bool found = false;
  text::for_each_code_point(text, [&](int32_t c, size_t, size_t) {
    found = c >= 0 && (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
    return !found;
  });
  return found;
}

// `text` in NFC when it holds a combining mark (a decomposed "é" is one letter).
std::string composed(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(text);
  const icu::UnicodeString normal =
      nfc->normalize(icu::UnicodeString::fromUTF8(
                         icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))),
                     status);
  if (U_FAILURE(status)) return std::string(text);
  std::string out;
  normal.toUTF8String(out);
  return out;
}

// The words of `text` as lower-case Czech letters.
std::vector<std::u32string> split_words(std::string_view text) {
  std::vector<std::u32string> words;
  std::u32string current;
  auto end_word = [&] {
    if (!current.empty()) words.push_back(std::move(current));
    current.clear();
  };
  text::for_each_code_point(text, [&](int32_t c, size_t, size_t) {
    if (c < 0) {
      end_word();
      return true;
    }
    const auto lower = static_cast<char32_t>(u_tolower(c));
    if (find_letter(lower) != nullptr) {
      current.push_back(lower);
    } else if (!u_isalpha(c) && (U_GET_GC_MASK(c) & U_GC_M_MASK) == 0) {
      end_word();
    }
    // Letters of other alphabets and stray marks are dropped.
    return true;
  });
  end_word();
  return words;
}

// Which d, t, n of `letters` are soft: hard within a loan stem, else as the oracle
// says, else soft.
std::vector<bool> soft_consonants(const std::u32string& letters, const PalatalOracle* oracle) {
  std::vector<bool> soft(letters.size(), false);
  std::vector<size_t> questions;
  for (size_t i = 0; i + 1 < letters.size(); ++i) {
    if (asks_palatal(letters[i], letters[i + 1])) questions.push_back(i);
  }
  if (questions.empty()) return soft;

  std::vector<bool> hard(letters.size(), false);
  for (std::u32string_view stem : kHardLoanStems) {
    for (size_t at = letters.find(stem); at != std::u32string::npos;
         at = letters.find(stem, at + 1)) {
      std::fill_n(hard.begin() + static_cast<std::ptrdiff_t>(at), stem.size(), true);
    }
  }
  std::optional<std::vector<bool>> answers;
  if (oracle != nullptr) {
    answers = oracle->palatal(text::to_utf8(letters));
    if (answers && answers->size() != questions.size()) answers.reset();
  }
  for (size_t q = 0; q < questions.size(); ++q) {
    const size_t i = questions[q];
    soft[i] = !hard[i] && (!answers || (*answers)[q]);
  }
  return soft;
}

std::vector<Word> read_words(std::string_view czech, const PalatalOracle* oracle) {
  const std::vector<std::u32string> written =
      has_combining_mark(czech) ? split_words(composed(czech)) : split_words(czech);
  std::vector<Word> words;
  words.reserve(written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    Word w;
    w.soft = soft_consonants(written[i], oracle);
    w.letters = written[i];
    w.clitic = i > 0 && in_list(w.letters, kClitics);
    words.push_back(std::move(w));
  }
  // A vowelless preposition joins the word after it.
  std::vector<Word> joined;
  joined.reserve(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    Word& w = words[i];
    if (i + 1 < words.size() && in_list(w.letters, kVowellessPrepositions)) {
      Word& next = words[i + 1];
      next.stem_start = w.letters.size();
      next.letters.insert(0, w.letters);
      next.soft.insert(next.soft.begin(), w.soft.begin(), w.soft.end());
      next.clitic = false;
      continue;
    }
    joined.push_back(std::move(w));
  }
  return joined;
}

// The s at `i` is one of kVoicedSStems.
bool voiced_s(std::u32string_view letters, size_t i) {
  for (std::u32string_view stem : kVoicedSStems) {
    const size_t s_at = stem.rfind(U's');
    if (i < s_at || i - s_at + stem.size() > letters.size()) continue;
    const size_t start = i - s_at;
    if (letters.substr(start, stem.size()) != stem) continue;
    // "ism" and "asm" only before a vowel ("turismus", "organismu").
    const size_t after = start + stem.size();
    if (stem.back() == U'm' && (after >= letters.size() || !is_vowel_letter(letters[after]))) {
      continue;
    }
    return true;
  }
  return false;
}

// Letters to sounds, with the softening of d t n and the glide before "ě".
void spell(Word& w) {
  const std::u32string& letters = w.letters;
  std::vector<Segment>& out = w.segments;
  for (size_t i = 0; i < letters.size(); ++i) {
    const char32_t c = letters[i];
    const char32_t next = i + 1 < letters.size() ? letters[i + 1] : 0;

    auto pair = [&](const auto& table) -> std::optional<Sound> {
      for (const LetterPair& p : table) {
        if (p.first == c && p.second == next) return p.sound;
      }
      return std::nullopt;
    };
    if (const std::optional<Sound> digraph = pair(kDigraphs)) {
      out.push_back({*digraph, false, i});
      ++i;
      continue;
    }
    const std::optional<Sound> diphthong = pair(kDiphthongs);
    if (diphthong && !in_list(std::u32string_view(letters).substr(i), kHiatusEndings)) {
      out.push_back({*diphthong, true, i});
      ++i;
      continue;
    }
    if (c == U'e' && next == U'x' && i == w.stem_start && i + 2 < letters.size() &&
        is_vowel_letter(letters[i + 2])) {
      out.insert(out.end(),
                 {{Sound::kE, true, i}, {Sound::kG, false, i + 1}, {Sound::kZ, false, i + 1}});
      ++i;
      continue;
    }
    const Letter& letter = *find_letter(c);
    const Sound first = letter.sounds[0];
    if (is_vowel(first)) {
      out.push_back({first, true, i});
      continue;
    }
    // A doubled consonant letter is one sound, the one its right context decides.
    if (next == c) continue;
    Sound sound = first;
    if (asks_palatal(c, next) && w.soft[i]) sound = info(sound).palatal;
    if (c == U's' && voiced_s(letters, i)) sound = Sound::kZ;
    out.push_back({sound, false, i});
    if (letter.sounds[1] != Sound::kNone) out.push_back({letter.sounds[1], false, i});
    if (next == U'ě' && sound == first && info(sound).ye_glide != Sound::kNone) {
      out.push_back({info(sound).ye_glide, false, i});
    }
  }
}

void insert_hiatus_glides(std::vector<Segment>& s) {
  for (size_t k = 0; k + 1 < s.size(); ++k) {
    if ((s[k].sound == Sound::kI || s[k].sound == Sound::kIi) && is_vowel(s[k + 1].sound)) {
      s.insert(s.begin() + static_cast<std::ptrdiff_t>(k) + 1, {Sound::kJ, false, s[k].letter});
      ++k;
    }
  }
}

void mark_syllabic_consonants(std::vector<Segment>& s) {
  for (size_t k = 1; k < s.size(); ++k) {
    const Sound sound = s[k].sound;
    if (sound != Sound::kR && sound != Sound::kL && sound != Sound::kM) continue;
    const bool last = k + 1 == s.size();
    const bool after_consonant = !is_vowel(s[k - 1].sound);
    const bool before_consonant = last || !is_vowel(s[k + 1].sound);
    // m only at the end after an obstruent ("sedm", "osm"; not "film").
    const bool m_syllabic = last && info(s[k - 1].sound).sound_class == SoundClass::kObstruent;
    if (sound == Sound::kM ? m_syllabic : after_consonant && before_consonant) {
      s[k].syllabic = true;
    }
  }
}

// The d at `letter` ends a prefix ("odskočit", "podskupina").
bool ends_prefix(const Word& w, size_t letter) {
  const std::u32string_view stem = std::u32string_view(w.letters).substr(w.stem_start);
  for (std::u32string_view prefix : kPrefixesEndingInD) {
    if (stem.starts_with(prefix) && w.stem_start + prefix.size() - 1 == letter) return true;
  }
  return false;
}

// d or t with the s of -ský/-ství or the š of -ší, within a stem: one affricate.
void join_affricates(Word& w) {
  std::vector<Segment>& s = w.segments;
  for (size_t k = 0; k + 2 < s.size(); ++k) {
    const Sound stop = s[k].sound;
    if (stop != Sound::kT && stop != Sound::kD) continue;
    const Sound fricative = s[k + 1].sound;
    const Sound after = s[k + 2].sound;
    const bool suffix_sk =
        fricative == Sound::kS && (after == Sound::kK || (after == Sound::kT && k + 3 < s.size() &&
                                                          s[k + 3].sound == Sound::kV));
    const bool comparative = fricative == Sound::kSh && after == Sound::kIi;
    if ((!suffix_sk && !comparative) || ends_prefix(w, s[k].letter)) continue;
    s[k].sound = comparative ? Sound::kTsh : Sound::kTs;
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(k) + 1);
  }
}

void devoice_h_after_s(std::vector<Segment>& s) {
  for (size_t k = 0; k + 1 < s.size(); ++k) {
    if (s[k].sound == Sound::kS && s[k + 1].sound == Sound::kH) s[k + 1].sound = Sound::kX;
  }
}

// Regressive voicing assimilation over the whole phrase, right to left.
void assimilate_voicing(std::vector<Word>& words) {
  Trigger state = Trigger::kDevoices;  // the end of the phrase
  for (auto w = words.rbegin(); w != words.rend(); ++w) {
    for (auto s = w->segments.rbegin(); s != w->segments.rend(); ++s) {
      const SoundInfo& in = info(s->sound);
      if (in.sound_class != SoundClass::kObstruent) {
        state = Trigger::kNone;
        continue;
      }
      if (state == Trigger::kVoices) s->sound = in.voiced;
      if (state == Trigger::kDevoices) s->sound = in.voiceless;
      state = info(s->sound).trigger;
    }
    // Before the next word: its first obstruent's voicing, else a word's end.
    if (state == Trigger::kNone) state = Trigger::kDevoices;
  }
}

void finish_word(std::vector<Segment>& s) {
  for (size_t k = 1; k < s.size(); ++k) {
    if (s[k].sound == Sound::kRz && info(s[k - 1].sound).trigger == Trigger::kDevoices) {
      s[k].sound = Sound::kRzVoiceless;
    }
  }
  for (size_t k = 0; k + 1 < s.size(); ++k) {
    if (s[k].sound == Sound::kN && (s[k + 1].sound == Sound::kK || s[k + 1].sound == Sound::kG)) {
      s[k].sound = Sound::kNg;
    }
  }
  auto absorbed = [](Sound stop, Sound next) {
    if (stop == next) return !is_vowel(stop);
    return (stop == Sound::kT && (next == Sound::kTs || next == Sound::kTsh)) ||
           (stop == Sound::kD && (next == Sound::kDz || next == Sound::kDzh));
  };
  for (size_t k = 0; k + 1 < s.size();) {
    if (absorbed(s[k].sound, s[k + 1].sound) && !s[k].syllabic) {
      s.erase(s.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
}

}  // namespace

Phonemes phonemes(std::string_view czech, const PalatalOracle* oracle) {
  std::vector<Word> words = read_words(czech, oracle);
  for (Word& w : words) {
    spell(w);
    insert_hiatus_glides(w.segments);
    mark_syllabic_consonants(w.segments);
    join_affricates(w);
    devoice_h_after_s(w.segments);
  }
  assimilate_voicing(words);
  Phonemes out;
  for (Word& w : words) {
    finish_word(w.segments);
    const bool has_nucleus = std::any_of(w.segments.begin(), w.segments.end(),
                                         [](const Segment& s) { return s.syllabic; });
    for (size_t k = 0; k < w.segments.size(); ++k) {
      Phoneme p;
      p.sound = w.segments[k].sound;
      p.syllabic = w.segments[k].syllabic;
      p.word_start = k == 0;
      p.stressed = k == 0 && has_nucleus && !w.clitic;
      out.push_back(p);
    }
  }
  return out;
}

std::string ipa(const Phonemes& phonemes) {
  std::string out;
  for (size_t k = 0; k < phonemes.size(); ++k) {
    const Phoneme& p = phonemes[k];
    if (p.word_start && k > 0) out += ' ';
    if (p.stressed) out += kIpaStress;
    out += info(p.sound).ipa;
    if (p.syllabic && !is_vowel(p.sound)) out += kIpaSyllabic;
  }
  return out;
}

std::string ipa(std::string_view czech, const PalatalOracle* oracle) {
  return ipa(phonemes(czech, oracle));
}

}  // namespace speech
