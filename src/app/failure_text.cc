#include "app/failure_text.h"

#include <new>

namespace app {

std::string_view failure_sentence(reader::FetchFailure kind) {
  using reader::FetchFailure;
  switch (kind) {
    case FetchFailure::kClientSetup:
      return "通信の準備に失敗しました。プログラムを起動し直してください";
    case FetchFailure::kNameNotResolved:
      return "名前解決に失敗しました。ネットワークやプロキシの設定を確かめてください";
    case FetchFailure::kConnectionRefused:
      return "接続が拒否されました。ネットワークやプロキシの設定を確かめてください";
    case FetchFailure::kUnreachable:
      return "サイトに接続できませんでした。ネットワークやプロキシの設定を確かめてください";
    case FetchFailure::kTimeLimit:
      return "時間切れです。回線かサイトが混んでいます。しばらくしてからもう一度お試しください";
    case FetchFailure::kTls:
      return "TLS接続に失敗しました。プロキシやセキュリティソフトの設定を確かめてください";
    case FetchFailure::kCertificate:
      return "証明書を検証できません。パソコンの日時とプロキシの設定を確かめてください";
    case FetchFailure::kTooManyRedirects:
      return "リダイレクトが多すぎます。しばらくしてからもう一度お試しください";
    case FetchFailure::kRedirectRefused:
      return "HTTPS 以外への転送を拒否しました。しばらくしてからもう一度お試しください";
    case FetchFailure::kHttpClientError:
      return "サイトがページを返しませんでした。単語を確かめてもう一度お試しください";
    case FetchFailure::kHttpServerError:
      return "サイトが混み合っているか障害中です。しばらくしてからもう一度お試しください";
    case FetchFailure::kBrokenConnection:
      return "接続が途中で切れました。ネットワークを確かめてもう一度お試しください";
    case FetchFailure::kTooLarge:
      return "応答が大きすぎます。このページは表示できません";
    case FetchFailure::kTooDeep:
      return "ページの入れ子が深すぎます。このページは表示できません";
    case FetchFailure::kBadContentEncoding:
      return "応答の圧縮データが壊れています。しばらくしてからもう一度お試しください";
    case FetchFailure::kNotHttp:
      return "サイトの応答がHTTPではありません。プロキシやセキュリティソフトの設定を確かめてください";
    case FetchFailure::kOther:
      break;
  }
  return "通信に失敗しました。ネットワークを確かめてもう一度お試しください";
}

namespace {

// The dialog shows the description on one line.
std::string on_one_line(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return text;
}

}  // namespace

std::string failure_text(const std::exception& failure) {
  std::string sentence;
  std::string detail;
  if (const auto* fetch = dynamic_cast<const reader::FetchError*>(&failure)) {
    sentence = failure_sentence(fetch->kind());
    detail = fetch->detail();
  } else if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    sentence = "メモリが足りません。ほかのプログラムを閉じてからもう一度お試しください";
    detail = failure.what();
  } else {
    sentence = "予期しないエラーが起きました。もう一度お試しください";
    detail = on_one_line(failure.what());
  }
  if (detail.empty()) return sentence;
  return sentence + " (" + detail + ")";
}

std::string startup_failure_text(const std::exception& failure) {
  if (const auto* fetch = dynamic_cast<const reader::FetchError*>(&failure))
    return "HTTPクライアントを使えません (" + fetch->detail() + ")";
  return "HTMLパーサーを使えません (" + on_one_line(failure.what()) + ")";
}

}  // namespace app
