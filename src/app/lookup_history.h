// The words whose lookup showed a table, for two ways back to them:
//
//   back / forward   a browser's trail: a step moves along the words and names the
//                    word to look up again; a new lookup after steps back drops the
//                    words ahead, as a browser does;
//   older / newer    a shell's history in the word field: every word looked up,
//                    newest first; stepping past the newest gives back what the field
//                    held before the first step.
//
// Only a new lookup that showed a table is recorded: a failure, a word not found and
// a step back or forward add nothing. Each keeps at most kMaxWords words, the oldest
// dropped first; the same word twice in a row is kept once. The words of earlier
// runs come from the notebook (load()). Pure; no toolkit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

class LookupHistory {
 public:
  static constexpr size_t kMaxWords = 1000;

  // How a lookup came about.
  enum class Visit {
    kNew,    // typed, a button, the command line: the trail ahead is dropped
    kAgain,  // a step back or forward: the trail stays
  };

  // A lookup of `word` (trimmed, not empty) that showed a table. Ends any stepping in
  // the word field; a step back or forward records nothing new.
  void record(const std::string& word, Visit visit);

  // The words of earlier runs, oldest first, before anything is recorded: they
  // become both the trail (the newest current) and the words for Up/Down.
  void load(const std::vector<std::string>& words);

  // The word before (after) the current one on the trail, which becomes current;
  // nothing at the trail's start (end).
  std::optional<std::string> back();
  std::optional<std::string> forward();

  // Up in the word field: the next older word; `field` is the field's text, kept at
  // the first step. Nothing when there is no older word.
  std::optional<std::string> older(const std::string& field);
  // Down: the next newer word, or past the newest the text kept at the first step;
  // nothing when not stepping.
  std::optional<std::string> newer();

  const std::vector<std::string>& trail() const { return trail_; }
  const std::vector<std::string>& words() const { return words_; }

 private:
  std::vector<std::string> trail_;
  size_t current_ = 0;              // in trail_, when it is not empty
  std::vector<std::string> words_;  // oldest first
  std::optional<size_t> stepping_;  // in words_, while Up/Down step
  std::string kept_field_;
};

}  // namespace app
