#include "notebook/notebook_texts.h"

#include "notebook/local_time.h"

#include <ctime>

namespace notebook {

std::string problem_text(const Problem& problem) {
  switch (problem.kind) {
    case ProblemKind::kSetAside:
      return "単語帳のファイルが読めないため「" + problem.detail +
             "」に名前を変えて残し、新しい単語帳を始めました。";
    case ProblemKind::kNewerFile:
      return "単語帳が新しい版のプログラムで作られているため、使いません（検索はこのまま使えます）"
             "。";
    case ProblemKind::kReadOnly:
      return "単語帳に書き込めません（読み取り専用です）。検索はこのまま使えます。";
    case ProblemKind::kDiskFull:
      return "ディスクがいっぱいで単語帳に書き込めません。検索はこのまま使えます。";
    case ProblemKind::kOther:
      break;
  }
  return "単語帳を使えません（" + problem.detail + "）。検索はこのまま使えます。";
}

std::string date_text(Seconds when) { return local_time_text(when, "%Y-%m-%d"); }

bool site_unreachable(reader::FetchFailure kind) {
  using F = reader::FetchFailure;
  switch (kind) {
    case F::kNameNotResolved:
    case F::kConnectionRefused:
    case F::kUnreachable:
    case F::kTimeLimit:
    case F::kTls:
    case F::kCertificate:
    case F::kBrokenConnection:
      return true;
    default:
      return false;
  }
}

}  // namespace notebook
