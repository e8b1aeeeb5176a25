#include "app/lookup_history.h"

namespace app {
namespace {

void append_capped(std::vector<std::string>& words, const std::string& word) {
  if (!words.empty() && words.back() == word) return;
  words.push_back(word);
  if (words.size() > LookupHistory::kMaxWords) words.erase(words.begin());
}

}  // namespace

void LookupHistory::record(const std::string& word, Visit visit) {
  stepping_.reset();
  if (visit == Visit::kAgain) return;
  append_capped(words_, word);
  if (!trail_.empty()) trail_.resize(current_ + 1);
  append_capped(trail_, word);
  current_ = trail_.size() - 1;
}

void LookupHistory::load(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    append_capped(words_, word);
    append_capped(trail_, word);
  }
  current_ = trail_.empty() ? 0 : trail_.size() - 1;
}

std::optional<std::string> LookupHistory::back() {
  if (trail_.empty() || current_ == 0) return std::nullopt;
  return trail_[--current_];
}

std::optional<std::string> LookupHistory::forward() {
  if (current_ + 1 >= trail_.size()) return std::nullopt;
  return trail_[++current_];
}

std::optional<std::string> LookupHistory::older(const std::string& field) {
  if (!stepping_) {
    if (words_.empty()) return std::nullopt;
    kept_field_ = field;
    stepping_ = words_.size();
  }
  if (*stepping_ == 0) return std::nullopt;
  return words_[--*stepping_];
}

std::optional<std::string> LookupHistory::newer() {
  if (!stepping_) return std::nullopt;
  if (*stepping_ + 1 >= words_.size()) {
    stepping_.reset();
    return kept_field_;
  }
  return words_[++*stepping_];
}

}  // namespace app
