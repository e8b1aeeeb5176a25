// Small dictd dictionaries written by the tests: the index text and the dictzip
// file (made here with zlib, chunk by chunk, as dictzip makes it), written into a
// test's scratch folder.
#pragma once

#include <zlib.h>

#include "scratch_folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace czt_test {

// A dictd number in base 64 (most significant digit first; "A" for 0).
inline std::string dictd_number(uint64_t n) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  do {
    out.insert(out.begin(), digits[n % 64]);
    n /= 64;
  } while (n != 0);
  return out;
}

struct DictdText {
  std::string index;  // "headword TAB offset TAB length" lines
  std::string text;   // the entries, one after another
};

// Entries as (headword, whole entry text), in the order given.
inline DictdText dictd_text(const std::vector<std::pair<std::string, std::string>>& entries) {
  DictdText out;
  for (const auto& [headword, entry] : entries) {
    out.index +=
        headword + "\t" + dictd_number(out.text.size()) + "\t" + dictd_number(entry.size()) + "\n";
    out.text += entry;
  }
  return out;
}

inline void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// `text` as a dictzip file with chunks of `chunk_length` bytes, laid out as dictzip
// writes it: each chunk deflated up to a full flush, their compressed sizes in the
// "RA" subfield of the gzip header, and the stream's final empty block after the
// last chunk, outside the table.
inline std::string dictzip(const std::string& text, uint32_t chunk_length = 64) {
  std::vector<std::string> chunks;
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflate");
  const auto deflate_piece = [&z](const std::string& piece, int flush) {
    std::string out(piece.size() + 256, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = static_cast<uInt>(piece.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, flush);
    out.resize(out.size() - z.avail_out);
    return out;
  };
  for (size_t at = 0; at < text.size(); at += chunk_length)
    chunks.push_back(deflate_piece(text.substr(at, chunk_length), Z_FULL_FLUSH));
  const std::string final_block = deflate_piece("", Z_FINISH);
  deflateEnd(&z);
  std::string file = {'\x1f', '\x8b', 8, 4 /* FEXTRA */, 0, 0, 0, 0, 2, 3};
  put16(file, 4 + 6 + 2 * static_cast<uint32_t>(chunks.size()));
  file += "RA";
  put16(file, 6 + 2 * static_cast<uint32_t>(chunks.size()));
  put16(file, 1);
  put16(file, chunk_length);
  put16(file, static_cast<uint32_t>(chunks.size()));
  for (const std::string& c : chunks) put16(file, static_cast<uint32_t>(c.size()));
  for (const std::string& c : chunks) file += c;
  file += final_block;
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  put16(file, crc & 0xFFFF);
  put16(file, (crc >> 16) & 0xFFFF);
  put16(file, text.size() & 0xFFFF);
  put16(file, (text.size() >> 16) & 0xFFFF);
  return file;
}

// `text` as a plain gzip file (no chunk table).
inline std::string plain_gzip(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(text.size() + 256, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

// `bytes` written to the file `name` in `folder`.
inline void write_file(const ScratchFolder& folder, const std::string& name,
                       const std::string& bytes) {
  std::ofstream(folder.file(name), std::ios::binary) << bytes;
}

}  // namespace czt_test
