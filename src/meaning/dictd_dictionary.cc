#include "meaning/dictd_dictionary.h"

#include <algorithm>
#include <fstream>

namespace meaning {

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) return std::nullopt;
  in.seekg(0, std::ios::beg);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

std::unique_ptr<DictdDictionary> DictdDictionary::open(const std::filesystem::path& index,
                                                       const std::filesystem::path& dict) {
  auto index_text = read_file(index);
  if (!index_text) return nullptr;
  auto dict_bytes = read_file(dict);
  if (!dict_bytes) return nullptr;
  return from_bytes(std::move(*index_text), std::move(*dict_bytes));
}

std::unique_ptr<DictdDictionary> DictdDictionary::from_bytes(std::string index_text,
                                                             std::string dict_bytes) {
  auto text = Dictzip::open(std::move(dict_bytes));
  if (!text) return nullptr;
  return std::unique_ptr<DictdDictionary>(
      new DictdDictionary(std::move(index_text), std::move(*text)));
}

DictdDictionary::DictdDictionary(std::string index_text, Dictzip text)
    : index_text_(std::move(index_text)), text_(std::move(text)) {
  const uint64_t size = text_.size();
  for (const IndexLine& line : parse_dictd_index(index_text_, kMaxEntryBytes)) {
    if (line.offset <= size && line.length <= size - line.offset) lines_.push_back(line);
  }
  sorted_.resize(lines_.size());
  for (uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
  std::stable_sort(sorted_.begin(), sorted_.end(), [this](uint32_t a, uint32_t b) {
    if (lines_[a].headword != lines_[b].headword) return lines_[a].headword < lines_[b].headword;
    return lines_[a].offset < lines_[b].offset;
  });
}

std::pair<size_t, size_t> DictdDictionary::range(std::string_view headword) const {
  const auto lower =
      std::lower_bound(sorted_.begin(), sorted_.end(), headword,
                       [this](uint32_t i, std::string_view h) { return lines_[i].headword < h; });
  auto upper = lower;
  while (upper != sorted_.end() && lines_[*upper].headword == headword) ++upper;
  return {static_cast<size_t>(lower - sorted_.begin()),
          static_cast<size_t>(upper - sorted_.begin())};
}

bool DictdDictionary::has(std::string_view headword) const {
  const auto [begin, end] = range(headword);
  return begin != end;
}

std::vector<std::string> DictdDictionary::entries(std::string_view headword) const {
  std::vector<std::string> out;
  const auto [begin, end] = range(headword);
  for (size_t i = begin; i < end; ++i) {
    const IndexLine& line = lines_[sorted_[i]];
    if (auto entry = text_.read(line.offset, line.length)) out.push_back(std::move(*entry));
  }
  return out;
}

}  // namespace meaning
