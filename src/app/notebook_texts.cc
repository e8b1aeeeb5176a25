#include "app/notebook_texts.h"

#include "notebook/local_time.h"
#include "text/one_line.h"
#include "text/utf8.h"

#include <ctime>

namespace app {
namespace {

// Text from outside (a file name, the system's message) as one line of at most 80
// characters.
std::string cut_line(const std::string& text) {
  constexpr size_t kMaxChars = 80;
  std::string line = text::one_line(text::repaired_utf8(text));
  if (text::char_count(line) > kMaxChars)
    line = std::string(text::first_chars(line, kMaxChars)) + "…";
  return line;
}

}  // namespace

std::string problem_text(const notebook::Problem& problem) {
  switch (problem.kind) {
    case notebook::ProblemKind::kSetAside:
      return "単語帳のファイルが読めないため「" + problem.detail +
             "」に名前を変えて残し、新しい単語帳を始めました。";
    case notebook::ProblemKind::kNewerFile:
      return "単語帳が新しい版のプログラムで作られているため、使いません（検索はこのまま使えます）"
             "。";
    case notebook::ProblemKind::kReadOnly:
      return "単語帳に書き込めません（読み取り専用です）。検索はこのまま使えます。";
    case notebook::ProblemKind::kDiskFull:
      return "ディスクがいっぱいで単語帳に書き込めません。検索はこのまま使えます。";
    case notebook::ProblemKind::kBusy:
      return "単語帳をほかのウィンドウが使っているため、書き込めませんでした。検索はこのまま使えま"
             "す"
             "。";
    case notebook::ProblemKind::kOther:
      break;
  }
  return "単語帳を使えません（" + problem.detail + "）。検索はこのまま使えます。";
}

std::string date_text(notebook::Seconds when) {
  return notebook::local_time_text(when, "%Y-%m-%d");
}

std::string lookup_count_text(std::int64_t count) {
  return count >= 2 ? std::to_string(count) + "回目" : std::string();
}

std::string save_hint_text(std::int64_t count) {
  return std::to_string(count) + "回目の検索です。Ctrl+S で単語帳に保存できます";
}

std::string export_progress_text(std::size_t done, std::size_t total) {
  return "書き出しています… " + std::to_string(done) + " / " + std::to_string(total) + " 語";
}

std::string export_written_text(std::size_t words, const std::string& file_name) {
  return std::to_string(words) + " 語を書き出しました: " + cut_line(file_name);
}

std::string export_failed_text(std::error_code error, const std::string& file_name) {
  std::string reason;
  if (error == std::errc::no_space_on_device || error == std::errc::file_too_large) {
    reason = "ディスクの空きが足りません";
  } else if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
             error == std::errc::read_only_file_system) {
    reason = "このフォルダには書き込めません";
  } else if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
    reason = "フォルダがありません";
  } else if (error == std::errc::is_a_directory) {
    reason = "同じ名前のフォルダがあります";
  } else if (error == std::errc::not_enough_memory) {
    reason = "メモリが足りません";
  } else {
    reason = cut_line(error.message());  // the system's own words
  }
  return "書き出せませんでした（" + reason + "）: " + cut_line(file_name) +
         "。ファイルは書き換えていません。";
}

}  // namespace app
