#include "app/failure_text.h"

#include <new>

#include "text/one_line.h"
#include "text/utf8.h"

namespace app {

std::string_view failure_sentence(reader::FetchFailure kind) {
  using reader::FetchFailure;
  switch (kind) {
    case FetchFailure::kClientSetup:
      return "通信の準備に失敗しました。プログラムを起動し直してください。";
    case FetchFailure::kNameNotResolved:
      return "名前解決に失敗しました。ネットワークやプロキシの設定を確かめてください。";
    case FetchFailure::kConnectionRefused:
      return "接続が拒否されました。ネットワークやプロキシの設定を確かめてください。";
    case FetchFailure::kUnreachable:
      return "サイトに接続できませんでした。ネットワークやプロキシの設定を確かめてください。";
    case FetchFailure::kTimeLimit:
      return "時間切れです。回線かサイトが混んでいます。しばらくしてからもう一度お試しください。";
    case FetchFailure::kTls:
      return "TLS接続に失敗しました。プロキシやセキュリティソフトの設定を確かめてください。";
    case FetchFailure::kCertificate:
      return "証明書を検証できません。パソコンの日時とプロキシの設定を確かめてください。";
    case FetchFailure::kTooManyRedirects:
      return "リダイレクトが多すぎます。しばらくしてからもう一度お試しください。";
    case FetchFailure::kRedirectRefused:
      return "HTTPS 以外への転送を拒否しました。しばらくしてからもう一度お試しください。";
    case FetchFailure::kHttpClientError:
      return "サイトがページを返しませんでした。単語を確かめてもう一度お試しください。";
    case FetchFailure::kHttpServerError:
      return "サイトが混み合っているか障害中です。しばらくしてからもう一度お試しください。";
    case FetchFailure::kBrokenConnection:
      return "接続が途中で切れました。ネットワークを確かめてもう一度お試しください。";
    case FetchFailure::kTooLarge:
      return "応答が大きすぎます。このページは表示できません。";
    case FetchFailure::kTooDeep:
      return "ページの入れ子が深すぎます。このページは表示できません。";
    case FetchFailure::kBadContentEncoding:
      return "応答の圧縮データが壊れています。しばらくしてからもう一度お試しください。";
    case FetchFailure::kNotHttp:
      return "サイトの応答がHTTPではありません。プロキシやセキュリティソフトの設定を確かめてくださ"
             "い。";
    case FetchFailure::kOther:
      break;
  }
  return "通信に失敗しました。ネットワークを確かめてもう一度お試しください。";
}

namespace {

// The Japanese sentence for a detail the reader wrote itself; "" for the client's
// or the server's own text, which is shown as written.
std::string own_detail_in_japanese(reader::OwnDetail own) {
  using reader::DetailCode;
  const std::string n = std::to_string(own.number);
  switch (own.code) {
    case DetailCode::kNone:
      break;
    case DetailCode::kNoDataFor:
      return "サーバーから " + n + " 秒間データが届きませんでした。";
    case DetailCode::kClosedBeforeAnswer:
      return "応答が届く前に接続が切れました。";
    case DetailCode::kClosedInHeaders:
      return "応答のヘッダーの途中で接続が切れました。";
    case DetailCode::kNoCloseNotify:
      return "ページの途中で接続が切れました（サーバーの終了通知がありません）。";
    case DetailCode::kBodyLargerThan:
      return "応答が " + n + " MB を超えました。";
    case DetailCode::kNestedDeeperThan:
      return "ページの要素が " + n + " 段を超えて入れ子になっています。";
    case DetailCode::kMoreItemsThan:
      return "ページの要素と属性が " + n + " 個を超えています。";
    case DetailCode::kMoreTextThan:
      return "ページの文字と属性が " + n + " MB を超えています。";
    case DetailCode::kCrowdedTag:
      return "ページに属性が " + n + " 個を超えるタグがあります。";
  }
  return {};
}

// Each sentence on a line of its own, then the detail on its own line: a long URL
// in one run with the sentences would be wrapped anywhere, a line even starting
// with "。".
std::string with_detail(std::string_view sentences, const std::string& detail,
                        reader::OwnDetail own = {}) {
  std::string out;
  for (size_t start = 0; start < sentences.size();) {
    size_t end = sentences.find("。", start);
    end = end == std::string_view::npos ? sentences.size() : end + std::string_view("。").size();
    if (!out.empty()) out += '\n';
    out.append(sentences.substr(start, end - start));
    start = end;
  }
  if (detail.empty()) return out;
  const std::string japanese = own_detail_in_japanese(own);
  std::string line = japanese.empty() ? text::one_line(detail) : japanese;
  if (text::char_count(line) > kMaxDetailChars)
    line = std::string(text::first_chars(line, kMaxDetailChars)) + "…";
  return out + "\n" + kDetailLabel + line;
}

}  // namespace

std::string failure_text(const std::exception& failure) {
  if (const auto* fetch = dynamic_cast<const reader::FetchError*>(&failure))
    return with_detail(failure_sentence(fetch->kind()), fetch->detail(), fetch->own_detail());
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
    return with_detail("メモリが足りません。ほかのプログラムを閉じてからもう一度お試しください。",
                       failure.what());
  return with_detail("予期しないエラーが起きました。もう一度お試しください。", failure.what());
}

std::string startup_failure_text(const std::exception& failure) {
  if (const auto* fetch = dynamic_cast<const reader::FetchError*>(&failure))
    return with_detail("HTTPクライアントを使えません。", fetch->detail(), fetch->own_detail());
  return with_detail("HTMLパーサーを使えません。", failure.what());
}

}  // namespace app
