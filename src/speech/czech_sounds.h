// The sounds of standard Czech and the letters that spell them: the one home of the
// data that the transcription rules read. Each sound has its class, its voicing
// partners, its IPA symbol and its name in espeak-ng's phoneme notation for the
// Czech voice; each letter has the sounds it stands for and what it does to the
// consonant before it. The small word lists the rules need (clitics, the one-letter
// prepositions, prefixes, loan stems) are here too. Constant data only; no ICU.
//
// A sound changed (a symbol, a partner) is one row of kSounds; everything derived
// from it (the IPA line, the phonemes handed to the synthesiser) follows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace speech {

enum class Sound : uint8_t {
  // Vowels, short and long, and the three diphthongs.
  kA,
  kAa,
  kE,
  kEe,
  kI,
  kIi,
  kO,
  kOo,
  kU,
  kUu,
  kOu,
  kAu,
  kEu,
  // Obstruents.
  kP,
  kB,
  kT,
  kD,
  kTj,  // ť [c]
  kDj,  // ď [ɟ]
  kK,
  kG,
  kF,
  kV,
  kS,
  kZ,
  kSh,           // š [ʃ]
  kZh,           // ž [ʒ]
  kX,            // ch [x]
  kGh,           // [ɣ], ch before a voiced obstruent
  kH,            // h [ɦ]
  kTs,           // c [t͡s]
  kDz,           // [d͡z], c before a voiced obstruent
  kTsh,          // č [t͡ʃ]
  kDzh,          // dž [d͡ʒ]
  kRz,           // ř [r̝]
  kRzVoiceless,  // [r̝̊]
  // Sonorants.
  kM,
  kN,
  kNj,  // ň [ɲ]
  kNg,  // [ŋ], n before k and g
  kL,
  kR,
  kJ,
  kNone,  // no sound: an unused slot of a row below, never in a transcription
};

enum class SoundClass : uint8_t { kVowel, kObstruent, kSonorant };

// What a sound does to the obstruents before it (regressive voicing assimilation).
// v and ř take their voicing from what follows but pass none back; so do sonorants
// and vowels, which also do not change themselves.
enum class Trigger : uint8_t { kNone, kVoices, kDevoices };

struct SoundInfo {
  Sound sound;
  SoundClass sound_class;
  Trigger trigger;
  // The sound's voiced and voiceless forms (itself for either when it has no
  // partner; sonorants and vowels keep their voicing).
  Sound voiced;
  Sound voiceless;
  // d t n before a soft vowel: ď ť ň; itself otherwise.
  Sound palatal;
  // What stands between the consonant and a following "ě" ([j] after b p v f,
  // [ɲ] after m); kNone when "ě" softens the consonant or adds nothing.
  Sound ye_glide;
  std::string_view ipa;
  std::string_view espeak;
  // r, l and m as the nucleus of a syllable ("vlk", "krk", "sedm"); empty for the
  // sounds that never are one.
  std::string_view espeak_syllabic;
};

// Indexed by Sound. The espeak-ng names are those of its Czech voice's phoneme
// table: "e" and "i" are that voice's own Czech [ɛ] and [ɪ] (espeak-ng labels them
// [e] and [i]). The voice has no voiced glottal fricative; its [h] is the nearest
// sound to [ɦ] (its [ɣ] is velar and comes after a short silence).
inline constexpr auto kSounds = [] {
  using S = Sound;
  using C = SoundClass;
  using T = Trigger;
  return std::to_array<SoundInfo>({
      {S::kA, C::kVowel, T::kNone, S::kA, S::kA, S::kA, S::kNone, "a", "a", ""},
      {S::kAa, C::kVowel, T::kNone, S::kAa, S::kAa, S::kAa, S::kNone, "aː", "a:", ""},
      {S::kE, C::kVowel, T::kNone, S::kE, S::kE, S::kE, S::kNone, "ɛ", "e", ""},
      {S::kEe, C::kVowel, T::kNone, S::kEe, S::kEe, S::kEe, S::kNone, "ɛː", "e:", ""},
      {S::kI, C::kVowel, T::kNone, S::kI, S::kI, S::kI, S::kNone, "ɪ", "i", ""},
      {S::kIi, C::kVowel, T::kNone, S::kIi, S::kIi, S::kIi, S::kNone, "iː", "i:", ""},
      {S::kO, C::kVowel, T::kNone, S::kO, S::kO, S::kO, S::kNone, "o", "o", ""},
      {S::kOo, C::kVowel, T::kNone, S::kOo, S::kOo, S::kOo, S::kNone, "oː", "o:", ""},
      {S::kU, C::kVowel, T::kNone, S::kU, S::kU, S::kU, S::kNone, "u", "u", ""},
      {S::kUu, C::kVowel, T::kNone, S::kUu, S::kUu, S::kUu, S::kNone, "uː", "u:", ""},
      {S::kOu, C::kVowel, T::kNone, S::kOu, S::kOu, S::kOu, S::kNone, "ou̯", "oU", ""},
      {S::kAu, C::kVowel, T::kNone, S::kAu, S::kAu, S::kAu, S::kNone, "au̯", "aU", ""},
      {S::kEu, C::kVowel, T::kNone, S::kEu, S::kEu, S::kEu, S::kNone, "ɛu̯", "eU", ""},
      {S::kP, C::kObstruent, T::kDevoices, S::kB, S::kP, S::kP, S::kJ, "p", "p", ""},
      {S::kB, C::kObstruent, T::kVoices, S::kB, S::kP, S::kB, S::kJ, "b", "b", ""},
      {S::kT, C::kObstruent, T::kDevoices, S::kD, S::kT, S::kTj, S::kNone, "t", "t", ""},
      {S::kD, C::kObstruent, T::kVoices, S::kD, S::kT, S::kDj, S::kNone, "d", "d", ""},
      {S::kTj, C::kObstruent, T::kDevoices, S::kDj, S::kTj, S::kTj, S::kNone, "c", "c", ""},
      {S::kDj, C::kObstruent, T::kVoices, S::kDj, S::kTj, S::kDj, S::kNone, "ɟ", "J", ""},
      {S::kK, C::kObstruent, T::kDevoices, S::kG, S::kK, S::kK, S::kNone, "k", "k", ""},
      {S::kG, C::kObstruent, T::kVoices, S::kG, S::kK, S::kG, S::kNone, "ɡ", "g", ""},
      {S::kF, C::kObstruent, T::kDevoices, S::kV, S::kF, S::kF, S::kJ, "f", "f", ""},
      {S::kV, C::kObstruent, T::kNone, S::kV, S::kF, S::kV, S::kJ, "v", "v", ""},
      {S::kS, C::kObstruent, T::kDevoices, S::kZ, S::kS, S::kS, S::kNone, "s", "s", ""},
      {S::kZ, C::kObstruent, T::kVoices, S::kZ, S::kS, S::kZ, S::kNone, "z", "z", ""},
      {S::kSh, C::kObstruent, T::kDevoices, S::kZh, S::kSh, S::kSh, S::kNone, "ʃ", "S", ""},
      {S::kZh, C::kObstruent, T::kVoices, S::kZh, S::kSh, S::kZh, S::kNone, "ʒ", "Z", ""},
      {S::kX, C::kObstruent, T::kDevoices, S::kGh, S::kX, S::kX, S::kNone, "x", "x", ""},
      {S::kGh, C::kObstruent, T::kVoices, S::kGh, S::kX, S::kGh, S::kNone, "ɣ", "Q", ""},
      {S::kH, C::kObstruent, T::kVoices, S::kH, S::kX, S::kH, S::kNone, "ɦ", "h", ""},
      {S::kTs, C::kObstruent, T::kDevoices, S::kDz, S::kTs, S::kTs, S::kNone, "t͡s", "ts", ""},
      {S::kDz, C::kObstruent, T::kVoices, S::kDz, S::kTs, S::kDz, S::kNone, "d͡z", "dz", ""},
      {S::kTsh, C::kObstruent, T::kDevoices, S::kDzh, S::kTsh, S::kTsh, S::kNone, "t͡ʃ", "tS", ""},
      {S::kDzh, C::kObstruent, T::kVoices, S::kDzh, S::kTsh, S::kDzh, S::kNone, "d͡ʒ", "dZ", ""},
      {S::kRz, C::kObstruent, T::kNone, S::kRz, S::kRzVoiceless, S::kRz, S::kNone, "r̝", "R^", ""},
      {S::kRzVoiceless, C::kObstruent, T::kNone, S::kRz, S::kRzVoiceless, S::kRzVoiceless, S::kNone,
       "r̝̊", "R^/", ""},
      {S::kM, C::kSonorant, T::kNone, S::kM, S::kM, S::kM, S::kNj, "m", "m", "m-"},
      {S::kN, C::kSonorant, T::kNone, S::kN, S::kN, S::kNj, S::kNone, "n", "n", ""},
      {S::kNj, C::kSonorant, T::kNone, S::kNj, S::kNj, S::kNj, S::kNone, "ɲ", "n^", ""},
      {S::kNg, C::kSonorant, T::kNone, S::kNg, S::kNg, S::kNg, S::kNone, "ŋ", "N", ""},
      {S::kL, C::kSonorant, T::kNone, S::kL, S::kL, S::kL, S::kNone, "l", "l", "l-"},
      {S::kR, C::kSonorant, T::kNone, S::kR, S::kR, S::kR, S::kNone, "r", "R", "r-"},
      {S::kJ, C::kSonorant, T::kNone, S::kJ, S::kJ, S::kJ, S::kNone, "j", "j", ""},
  });
}();

constexpr bool sounds_in_order() {
  for (size_t i = 0; i < std::size(kSounds); ++i) {
    if (static_cast<size_t>(kSounds[i].sound) != i) return false;
  }
  return std::size(kSounds) == static_cast<size_t>(Sound::kNone);
}
static_assert(sounds_in_order(), "kSounds is indexed by Sound");

constexpr const SoundInfo& info(Sound s) { return kSounds[static_cast<size_t>(s)]; }

// The combining mark that makes r, l or m syllabic in IPA (U+0329).
inline constexpr std::string_view kIpaSyllabic = "\u0329";
// The IPA stress mark, before a stressed word.
inline constexpr std::string_view kIpaStress = "ˈ";

// What a vowel letter does to the consonant before it.
enum class Softening : uint8_t {
  kNone,
  kSoft,  // i, í: d t n before it are ď ť ň
  kYe,    // ě: softens d t n, [j] after b p v f, [ɲ] after m
};

struct Letter {
  char32_t letter;              // lower case
  std::array<Sound, 2> sounds;  // the second is kNone for a single sound
  Softening softening;
};

// The Czech alphabet, q w x of loans included. ch and dž are kDigraphs; the rules
// read the diphthongs from kDiphthongs.
inline constexpr auto kLetters = [] {
  using S = Sound;
  return std::to_array<Letter>({
      {U'a', {S::kA, S::kNone}, Softening::kNone},   {U'á', {S::kAa, S::kNone}, Softening::kNone},
      {U'b', {S::kB, S::kNone}, Softening::kNone},   {U'c', {S::kTs, S::kNone}, Softening::kNone},
      {U'č', {S::kTsh, S::kNone}, Softening::kNone}, {U'd', {S::kD, S::kNone}, Softening::kNone},
      {U'ď', {S::kDj, S::kNone}, Softening::kNone},  {U'e', {S::kE, S::kNone}, Softening::kNone},
      {U'é', {S::kEe, S::kNone}, Softening::kNone},  {U'ě', {S::kE, S::kNone}, Softening::kYe},
      {U'f', {S::kF, S::kNone}, Softening::kNone},   {U'g', {S::kG, S::kNone}, Softening::kNone},
      {U'h', {S::kH, S::kNone}, Softening::kNone},   {U'i', {S::kI, S::kNone}, Softening::kSoft},
      {U'í', {S::kIi, S::kNone}, Softening::kSoft},  {U'j', {S::kJ, S::kNone}, Softening::kNone},
      {U'k', {S::kK, S::kNone}, Softening::kNone},   {U'l', {S::kL, S::kNone}, Softening::kNone},
      {U'm', {S::kM, S::kNone}, Softening::kNone},   {U'n', {S::kN, S::kNone}, Softening::kNone},
      {U'ň', {S::kNj, S::kNone}, Softening::kNone},  {U'o', {S::kO, S::kNone}, Softening::kNone},
      {U'ó', {S::kOo, S::kNone}, Softening::kNone},  {U'p', {S::kP, S::kNone}, Softening::kNone},
      {U'q', {S::kK, S::kV}, Softening::kNone},      {U'r', {S::kR, S::kNone}, Softening::kNone},
      {U'ř', {S::kRz, S::kNone}, Softening::kNone},  {U's', {S::kS, S::kNone}, Softening::kNone},
      {U'š', {S::kSh, S::kNone}, Softening::kNone},  {U't', {S::kT, S::kNone}, Softening::kNone},
      {U'ť', {S::kTj, S::kNone}, Softening::kNone},  {U'u', {S::kU, S::kNone}, Softening::kNone},
      {U'ú', {S::kUu, S::kNone}, Softening::kNone},  {U'ů', {S::kUu, S::kNone}, Softening::kNone},
      {U'v', {S::kV, S::kNone}, Softening::kNone},   {U'w', {S::kV, S::kNone}, Softening::kNone},
      {U'x', {S::kK, S::kS}, Softening::kNone},      {U'y', {S::kI, S::kNone}, Softening::kNone},
      {U'ý', {S::kIi, S::kNone}, Softening::kNone},  {U'z', {S::kZ, S::kNone}, Softening::kNone},
      {U'ž', {S::kZh, S::kNone}, Softening::kNone},
  });
}();

// The letter row of a lower-case letter; nullptr for a letter that is not Czech.
constexpr const Letter* find_letter(char32_t c) {
  for (const Letter& l : kLetters) {
    if (l.letter == c) return &l;
  }
  return nullptr;
}

struct LetterPair {
  char32_t first;
  char32_t second;
  Sound sound;
};

inline constexpr LetterPair kDigraphs[] = {
    {U'c', U'h', Sound::kX},
    {U'd', U'ž', Sound::kDzh},
};

inline constexpr LetterPair kDiphthongs[] = {
    {U'o', U'u', Sound::kOu},
    {U'a', U'u', Sound::kAu},
    {U'e', U'u', Sound::kEu},
};

// The consonant letters whose softness a vowel after them decides (d t n), and the
// question the palatal oracle answers: does this one, before i, í or ě, sound soft?
constexpr bool asks_palatal(char32_t consonant, char32_t next) {
  const bool coronal = consonant == U'd' || consonant == U't' || consonant == U'n';
  const Letter* vowel = find_letter(next);
  return coronal && vowel != nullptr && vowel->softening != Softening::kNone;
}

// Words without stress of their own after another word ("podobat se", "dělal jsem",
// "dělal bych"); alone they are stressed like any word.
inline constexpr std::u32string_view kClitics[] = {
    U"se",   U"si",   U"ses", U"sis", U"jsem",   U"jsi",   U"jsme",
    U"jste", U"bych", U"bys", U"by",  U"bychom", U"byste",
};

// Prepositions without a vowel: spoken as one word with the next ("v domě").
inline constexpr std::u32string_view kVowellessPrepositions[] = {U"v", U"k", U"s", U"z"};

// Prefixes ending in d: their d and a following s or š stay two sounds ("odsud",
// "podskupina"), where within a stem they run together into [t͡s] or [t͡ʃ]
// ("lidský", "mladší").
inline constexpr std::u32string_view kPrefixesEndingInD[] = {U"od", U"pod", U"nad", U"před"};

// Loan stems whose d, t or n before i or í stays hard where the oracle (espeak-ng's
// Czech voice) makes it soft. Matched anywhere in a word; every such d, t, n
// within the match is hard ("tip" covers "vtip", "tipovat"; "latin" "platina").
inline constexpr std::u32string_view kHardLoanStems[] = {
    U"techni",  U"pozitiv", U"tip",   U"tiket",    U"latin",
    U"identit", U"destina", U"diviz", U"dinosaur", U"unikát",
};

// Loan stems whose s (the second letter of "ism", "asm" before a vowel, the last of
// "diskus") is spoken [z]: "turismus", "entuziasmus", "diskuse".
inline constexpr std::u32string_view kVoicedSStems[] = {U"ism", U"asm", U"diskus"};

// Word endings in which the letters of a diphthong are two syllables ("muzeum").
inline constexpr std::u32string_view kHiatusEndings[] = {U"eum"};

}  // namespace speech
