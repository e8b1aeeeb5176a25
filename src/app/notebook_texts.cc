#include "app/notebook_texts.h"

#include "notebook/local_time.h"

#include <ctime>

namespace app {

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

}  // namespace app
