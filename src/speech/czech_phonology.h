// Czech text to phonemes to IPA, by the rules of standard Czech pronunciation.
// Pure: no toolkit, no global state; the one lexical question (hard or soft d t n
// before i í ě in loans) goes to a PalatalOracle when one is given.
//
// The input is one word or a short phrase ("podobat se"), in UTF-8; ill-formed
// bytes are harmless. Letters are read case-blind; letters that are not Czech are
// dropped; anything that is not a letter (space, hyphen, slash, digit) ends a word.
// A text without Czech letters gives no phonemes and an empty IPA string.
//
// The rules, in the order they apply within each word:
//  - letters to sounds (kLetters, ch and dž, the diphthongs ou au eu; "ej" stays
//    two sounds; "muzeum" has no diphthong, kHiatusEndings); doubled consonant
//    letters are one sound ("denní", "vyšší"); the s of a few loan stems is [z]
//    (kVoicedSStems: "turismus", "diskuse");
//    "x" is [ks], [ɡz] between "e" at a word's start and a vowel ("existovat");
//  - d t n before i í ě are [ɟ c ɲ] unless the loan stem list or the oracle keeps
//    them hard; "ě" is [jɛ] after b p v f and [ɲɛ] after m;
//  - [j] between i, í, y, ý and a following vowel ("rádio" [ˈraːdɪjo]);
//  - r and l between consonants or after one at a word's end are syllabic ("vlk",
//    "bratr"), and so is m after an obstruent at the end ("sedm");
//  - within a stem, d or t with the s of -ský/-ství runs into [t͡s] ("lidský"), and
//    with the š of a comparative's -ší into [t͡ʃ] ("mladší");
//  - "sh" is [sx] ("shoda");
//  - regressive voicing assimilation through each cluster of obstruents, across a
//    word boundary when the next word starts with one; v and ř take the voicing of
//    what follows but do not pass it on ("tvůj", "květ"); a word's final
//    obstruents are voiceless otherwise ("zpěv" [spjɛf], "muž" [muʃ]);
//  - ř after a voiceless obstruent is voiceless too ("tři" [tr̝̊ɪ]);
//  - n before k and ɡ is [ŋ] ("banka");
//  - a stop before the affricate it begins with is not heard apart ("otce" [ˈot͡sɛ]);
//    doubled sounds are one;
//  - stress on the first syllable of each word; clitics after another word (se, si,
//    the auxiliaries jsem, bych...) take none; vowelless prepositions (v k s z) are
//    spoken with the next word. No glottal stop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/czech_sounds.h"
#include "speech/palatal_oracle.h"

namespace speech {

struct Phoneme {
  Sound sound = Sound::kNone;
  // A vowel, a diphthong or a syllabic r, l, m: the nucleus of a syllable.
  bool syllabic = false;
  // The first phoneme of a word (a space stands before it in a phrase).
  bool word_start = false;
  // On a word's first phoneme: the word is stressed (on its first syllable).
  bool stressed = false;

  bool operator==(const Phoneme&) const = default;
};

using Phonemes = std::vector<Phoneme>;

// The phonemes of `czech`; `oracle` may be null (then d t n before i í ě are soft
// unless a loan stem of kHardLoanStems keeps them hard).
Phonemes phonemes(std::string_view czech, const PalatalOracle* oracle = nullptr);

// The IPA of a phoneme sequence: words separated by one space, "ˈ" before each
// stressed word, no brackets ("ˈɦrat", "ˈpodobat sɛ").
std::string ipa(const Phonemes& phonemes);

// ipa(phonemes(czech, oracle)).
std::string ipa(std::string_view czech, const PalatalOracle* oracle = nullptr);

}  // namespace speech
