#include "suggest/dictionary.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <hunspell.hxx>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "suggest/processor_time.h"
#include "text/utf8.h"

namespace suggest {
namespace {

// Characters of `bytes` in the dictionary's encoding (the non-UTF-8 ones have a
// byte per character).
size_t character_count(std::string_view bytes, bool utf8) {
  return utf8 ? text::char_count(bytes) : bytes.size();
}

std::string field(std::istringstream& in) {
  std::string f;
  in >> f;
  return f;
}

// The most characters a prefix and a suffix rule of the .aff add to a stem.
void longest_affixes(const std::filesystem::path& aff, bool utf8, size_t* prefix, size_t* suffix) {
  std::ifstream in(aff, std::ios::binary);
  std::string line;
  *prefix = *suffix = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind = field(words);
    if (kind != "PFX" && kind != "SFX") continue;
    field(words);  // flag
    std::string strip = field(words);
    std::string add = field(words);
    std::string condition = field(words);
    if (condition.empty()) continue;  // the header line of a rule group
    add = add.substr(0, add.find('/'));
    size_t added = add == "0" ? 0 : character_count(add, utf8);
    size_t stripped = strip == "0" ? 0 : character_count(strip, utf8);
    size_t gain = added > stripped ? added - stripped : 0;
    size_t* longest = kind == "PFX" ? prefix : suffix;
    *longest = std::max(*longest, gain);
  }
}

bool readable(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return in.good() && in.peek() != std::char_traits<char>::eof();
}

}  // namespace

std::unique_ptr<Dictionary> Dictionary::open(const std::filesystem::path& folder,
                                             std::string_view name) {
  const std::filesystem::path aff = folder / (std::string(name) + ".aff");
  const std::filesystem::path dic = folder / (std::string(name) + ".dic");
  for (const auto& path : {aff, dic}) {
    if (!readable(path)) throw std::runtime_error("cannot read " + path.string());
  }
  std::unique_ptr<Dictionary> d(new Dictionary);
  d->hunspell_ = std::make_unique<Hunspell>(aff.string().c_str(), dic.string().c_str());
  const std::string encoding = d->hunspell_->get_dict_encoding();
  const bool utf8 = encoding == "UTF-8" || encoding == "utf-8";
  if (!utf8) {
    UErrorCode status = U_ZERO_ERROR;
    d->converter_ = ucnv_open(encoding.c_str(), &status);
    if (U_FAILURE(status)) throw std::runtime_error("unknown dictionary encoding " + encoding);
    // A character the encoding lacks stops the conversion: no such word exists.
    ucnv_setFromUCallBack(d->converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
  }
  size_t prefix = 0, suffix = 0;
  longest_affixes(aff, utf8, &prefix, &suffix);
  d->read_stems(dic, utf8);
  d->longest_word_ += prefix + 2 * suffix;
  return d;
}

// Each stem of the .dic (its first line is the entry count): the longest one, and the
// marks on its letters.
void Dictionary::read_stems(const std::filesystem::path& dic, bool utf8) {
  std::ifstream in(dic, std::ios::binary);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const std::string_view bytes = std::string_view(line).substr(0, line.find_first_of("/\t "));
    const std::u32string stem =
        text::to_utf32(utf8 ? std::string(bytes) : from_dictionary(std::string(bytes)));
    longest_word_ = std::max(longest_word_, stem.size());
    mark_statistics_.count(stem);
  }
}

Dictionary::~Dictionary() {
  settle();
  if (converter_) ucnv_close(converter_);
}

bool Dictionary::to_dictionary(std::string_view word, std::string* out) const {
  if (!converter_) {
    *out = std::string(word);
    return true;
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(word.data(), static_cast<int32_t>(word.size())));
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(converter_);
  int32_t size =
      ucnv_fromUChars(converter_, nullptr, 0, unicode.getBuffer(), unicode.length(), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
  status = U_ZERO_ERROR;
  out->assign(static_cast<size_t>(size), '\0');
  ucnv_reset(converter_);
  ucnv_fromUChars(converter_, out->data(), size, unicode.getBuffer(), unicode.length(), &status);
  return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

std::string Dictionary::from_dictionary(const std::string& word) const {
  if (!converter_) return word;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString unicode(word.data(), static_cast<int32_t>(word.size()), converter_, status);
  std::string out;
  if (U_SUCCESS(status)) unicode.toUTF8String(out);
  return out;
}

void Dictionary::settle() {
  if (pending_.valid()) pending_.wait();
  pending_ = {};
}

bool Dictionary::is_word(std::string_view word) {
  settle();
  std::string w;
  return to_dictionary(word, &w) && hunspell_->spell(w);
}

bool Dictionary::is_base_form(std::string_view word) {
  settle();
  std::string w;
  if (!to_dictionary(word, &w)) return false;
  for (const std::string& stem : hunspell_->stem(w))
    if (stem == w) return true;
  return false;
}

std::vector<std::string> Dictionary::suggestions(std::string_view word,
                                                 std::chrono::microseconds budget) {
  settle();
  std::string w;
  if (!to_dictionary(word, &w)) return {};
  const std::chrono::microseconds start = processor_time();
  std::future<std::vector<std::string>> made;
  try {
    made = std::async(std::launch::async, [this, w] { return hunspell_->suggest(w); });
  } catch (const std::system_error&) {
    return {};  // no thread to spare: no suggestions rather than a wait without bound
  }
  while (made.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    if (processor_time() - start >= budget) {
      pending_ = std::move(made);
      return {};
    }
  }
  std::vector<std::string> out;
  for (const std::string& s : made.get()) {
    std::string utf8 = from_dictionary(s);
    if (!utf8.empty()) out.push_back(std::move(utf8));
  }
  return out;
}

}  // namespace suggest
