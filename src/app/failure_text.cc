#include "app/failure_text.h"

#include <algorithm>
#include <new>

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
      return "サイトの応答がHTTPではありません。プロキシやセキュリティソフトの設定を確かめてください。";
    case FetchFailure::kOther:
      break;
  }
  return "通信に失敗しました。ネットワークを確かめてもう一度お試しください。";
}

namespace {

// The detail shows on one line.
std::string on_one_line(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return text;
}

// Details that the reader writes itself, with the Japanese sentence each becomes;
// "%d" stands for the number in both. Details from the HTTP client or the server
// match none and are shown as they are.
struct OwnDetail {
  std::string_view english;
  std::string_view japanese;
};
constexpr OwnDetail kOwnDetails[] = {
    {"no data from the server for %d s", "サーバーから %d 秒間データが届きませんでした。"},
    {"the connection closed before any answer", "応答が届く前に接続が切れました。"},
    {"connection closed inside the response headers", "応答のヘッダーの途中で接続が切れました。"},
    {"the connection closed without TLS close_notify inside the body",
     "ページの途中で接続が切れました（サーバーの終了通知がありません）。"},
    {"response body larger than %d MB", "応答が %d MB を超えました。"},
    {"more than %d elements nested in one another", "ページの要素が %d 段を超えて入れ子になっています。"},
    {"more than %d nodes and attributes", "ページの要素と属性が %d 個を超えています。"},
    {"more than %d MB of text and attributes", "ページの文字と属性が %d MB を超えています。"},
    {"a tag with more than %d attributes", "ページに属性が %d 個を超えるタグがあります。"},
};

// The Japanese sentence for a detail the reader wrote itself; "" for any other.
std::string own_detail_in_japanese(std::string_view detail) {
  for (const OwnDetail& own : kOwnDetails) {
    const size_t hole = own.english.find("%d");
    if (hole == std::string_view::npos) {
      if (detail == own.english) return std::string(own.japanese);
      continue;
    }
    const std::string_view before = own.english.substr(0, hole), after = own.english.substr(hole + 2);
    if (detail.size() <= before.size() + after.size() || !detail.starts_with(before) || !detail.ends_with(after))
      continue;
    const std::string_view number = detail.substr(before.size(), detail.size() - before.size() - after.size());
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::string japanese(own.japanese);
    return japanese.replace(japanese.find("%d"), 2, number);
  }
  return {};
}

// Each sentence on a line of its own, then the detail on its own line: a long URL
// in one run with the sentences would be wrapped anywhere, a line even starting
// with "。".
std::string with_detail(std::string_view sentences, const std::string& detail) {
  std::string out;
  for (size_t start = 0; start < sentences.size();) {
    size_t end = sentences.find("。", start);
    end = end == std::string_view::npos ? sentences.size() : end + std::string_view("。").size();
    if (!out.empty()) out += '\n';
    out.append(sentences.substr(start, end - start));
    start = end;
  }
  if (detail.empty()) return out;
  const std::string japanese = own_detail_in_japanese(detail);
  std::string line = japanese.empty() ? on_one_line(detail) : japanese;
  if (text::char_count(line) > kMaxDetailChars)
    line = std::string(text::first_chars(line, kMaxDetailChars)) + "…";
  return out + "\n" + kDetailLabel + line;
}

}  // namespace

std::string failure_text(const std::exception& failure) {
  if (const auto* fetch = dynamic_cast<const reader::FetchError*>(&failure))
    return with_detail(failure_sentence(fetch->kind()), fetch->detail());
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
    return with_detail("メモリが足りません。ほかのプログラムを閉じてからもう一度お試しください。", failure.what());
  return with_detail("予期しないエラーが起きました。もう一度お試しください。", failure.what());
}

std::string startup_failure_text(const std::exception& failure) {
  if (const auto* fetch = dynamic_cast<const reader::FetchError*>(&failure))
    return with_detail("HTTPクライアントを使えません。", fetch->detail());
  return with_detail("HTMLパーサーを使えません。", failure.what());
}

}  // namespace app
