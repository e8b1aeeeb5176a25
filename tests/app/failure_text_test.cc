// What the user reads for each kind of failed request, and for a failed start-up.
#include "app/failure_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "text/utf8.h"

namespace app {
namespace {

using reader::DetailCode;
using reader::FetchError;
using reader::FetchFailure;
using ::testing::EndsWith;

struct SentenceCase {
  const char* name;
  FetchFailure kind;
  const char* sentence;
};

class FailureSentenceTest : public ::testing::TestWithParam<SentenceCase> {};

// The lines of a dialog text.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST_P(FailureSentenceTest, SaysWhatHappenedAndWhatToDoEachOnItsLineThenTheDetail) {
  const SentenceCase& c = GetParam();
  EXPECT_EQ(failure_sentence(c.kind), c.sentence);
  const std::vector<std::string> shown = lines(failure_text(FetchError(c.kind, "libcurl said so")));
  // What happened, then what the user can do: whole sentences, one a line, short
  // enough for a message box not to wrap them; the detail last.
  ASSERT_GE(shown.size(), 3u);
  std::string sentences;
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    EXPECT_THAT(shown[i], EndsWith("。"));
    EXPECT_EQ(shown[i].find("。"), shown[i].size() - std::string("。").size()) << shown[i];
    EXPECT_LE(text::char_count(shown[i]), 30u) << shown[i];
    sentences += shown[i];
  }
  EXPECT_EQ(sentences, c.sentence);
  EXPECT_EQ(shown.back(), "詳細：libcurl said so");
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, FailureSentenceTest,
    ::testing::Values(
        SentenceCase{"client_setup", FetchFailure::kClientSetup,
                     "通信の準備に失敗しました。プログラムを起動し直してください。"},
        SentenceCase{"name_not_resolved", FetchFailure::kNameNotResolved,
                     "名前解決に失敗しました。ネットワークやプロキシの設定を確かめてください。"},
        SentenceCase{"connection_refused", FetchFailure::kConnectionRefused,
                     "接続が拒否されました。ネットワークやプロキシの設定を確かめてください。"},
        SentenceCase{
            "unreachable", FetchFailure::kUnreachable,
            "サイトに接続できませんでした。ネットワークやプロキシの設定を確かめてください。"},
        SentenceCase{
            "time_limit", FetchFailure::kTimeLimit,
            "時間切れです。回線かサイトが混んでいます。しばらくしてからもう一度お試しください。"},
        SentenceCase{
            "tls", FetchFailure::kTls,
            "TLS接続に失敗しました。プロキシやセキュリティソフトの設定を確かめてください。"},
        SentenceCase{"certificate", FetchFailure::kCertificate,
                     "証明書を検証できません。パソコンの日時とプロキシの設定を確かめてください。"},
        SentenceCase{"too_many_redirects", FetchFailure::kTooManyRedirects,
                     "リダイレクトが多すぎます。しばらくしてからもう一度お試しください。"},
        SentenceCase{"redirect_refused", FetchFailure::kRedirectRefused,
                     "HTTPS 以外への転送を拒否しました。しばらくしてからもう一度お試しください。"},
        SentenceCase{"http_client_error", FetchFailure::kHttpClientError,
                     "サイトがページを返しませんでした。単語を確かめてもう一度お試しください。"},
        SentenceCase{
            "http_server_error", FetchFailure::kHttpServerError,
            "サイトが混み合っているか障害中です。しばらくしてからもう一度お試しください。"},
        SentenceCase{"broken_connection", FetchFailure::kBrokenConnection,
                     "接続が途中で切れました。ネットワークを確かめてもう一度お試しください。"},
        SentenceCase{"too_large", FetchFailure::kTooLarge,
                     "応答が大きすぎます。このページは表示できません。"},
        SentenceCase{"too_deep", FetchFailure::kTooDeep,
                     "ページの入れ子が深すぎます。このページは表示できません。"},
        SentenceCase{"bad_content_encoding", FetchFailure::kBadContentEncoding,
                     "応答の圧縮データが壊れています。しばらくしてからもう一度お試しください。"},
        SentenceCase{"not_http", FetchFailure::kNotHttp,
                     "サイトの応答がHTTPではありません。プロキシやセキュリティソフトの設定を確かめ"
                     "てください。"},
        SentenceCase{"other", FetchFailure::kOther,
                     "通信に失敗しました。ネットワークを確かめてもう一度お試しください。"}),
    czt_test::CaseName());

TEST(FailureText, StatusFailureNamesCodeReasonAndUrl) {
  const std::string url = "https://example.test/?slovo=pes";
  FetchError e(FetchFailure::kHttpServerError, "HTTP 503 Service Unavailable, URL: " + url, 503,
               "Service Unavailable", url);
  EXPECT_EQ(failure_text(e),
            "サイトが混み合っているか障害中です。\nしばらくしてからもう一度お試しください。\n"
            "詳細：HTTP 503 Service Unavailable, URL: " +
                url);
}

// What the reader found itself is told in Japanese, by its code; whatever else the
// client or the server said stays as it is (even when it reads like one of ours), on
// one line and cut short.
struct DetailCase {
  const char* name;
  FetchFailure kind;
  reader::OwnDetail own;  // DetailCode::kNone: the client's or server's `detail`
  std::string detail;
  std::string shown;  // the detail line
};

class DetailLineTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(DetailLineTest, EndsTheTextOnALineOfItsOwn) {
  const DetailCase& c = GetParam();
  const FetchError e =
      c.own.code == DetailCode::kNone ? FetchError(c.kind, c.detail) : FetchError(c.kind, c.own);
  EXPECT_EQ(lines(failure_text(e)).back(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Each, DetailLineTest,
    ::testing::Values(
        DetailCase{"silent_server",
                   FetchFailure::kTimeLimit,
                   {DetailCode::kNoDataFor, 20},
                   "",
                   "詳細：サーバーから 20 秒間データが届きませんでした。"},
        DetailCase{"connect_time_limit",
                   FetchFailure::kTimeLimit,
                   {},
                   "Connection timed out after 20001 milliseconds",
                   "詳細：Connection timed out after 20001 milliseconds"},
        DetailCase{"closed_before_answer",
                   FetchFailure::kBrokenConnection,
                   {DetailCode::kClosedBeforeAnswer},
                   "",
                   "詳細：応答が届く前に接続が切れました。"},
        DetailCase{"closed_in_headers",
                   FetchFailure::kBrokenConnection,
                   {DetailCode::kClosedInHeaders},
                   "",
                   "詳細：応答のヘッダーの途中で接続が切れました。"},
        DetailCase{"no_close_notify",
                   FetchFailure::kBrokenConnection,
                   {DetailCode::kNoCloseNotify},
                   "",
                   "詳細：ページの途中で接続が切れました（サーバーの終了通知がありません）。"},
        DetailCase{"body_cap",
                   FetchFailure::kTooLarge,
                   {DetailCode::kBodyLargerThan, 8},
                   "",
                   "詳細：応答が 8 MB を超えました。"},
        DetailCase{"nesting",
                   FetchFailure::kTooDeep,
                   {DetailCode::kNestedDeeperThan, 1000},
                   "",
                   "詳細：ページの要素が 1000 段を超えて入れ子になっています。"},
        DetailCase{"nodes",
                   FetchFailure::kTooLarge,
                   {DetailCode::kMoreItemsThan, 4000000},
                   "",
                   "詳細：ページの要素と属性が 4000000 個を超えています。"},
        DetailCase{"page_text",
                   FetchFailure::kTooLarge,
                   {DetailCode::kMoreTextThan, 64},
                   "",
                   "詳細：ページの文字と属性が 64 MB を超えています。"},
        DetailCase{"crowded_tag",
                   FetchFailure::kTooLarge,
                   {DetailCode::kCrowdedTag, 1000},
                   "",
                   "詳細：ページに属性が 1000 個を超えるタグがあります。"},
        DetailCase{"server_text_that_reads_like_ours",
                   FetchFailure::kTimeLimit,
                   {},
                   "no data from the server for 20 s",
                   "詳細：no data from the server for 20 s"},
        DetailCase{"not_a_number",
                   FetchFailure::kTimeLimit,
                   {},
                   "no data from the server for many s",
                   "詳細：no data from the server for many s"},
        DetailCase{"line_breaks", FetchFailure::kOther, {}, "first\nsecond", "詳細：first second"},
        DetailCase{
            "long_url",
            FetchFailure::kHttpClientError,
            {},
            "HTTP 414 URI Too Long, URL: https://example.test/?slovo=" + std::string(46000, 'a'),
            "詳細：HTTP 414 URI Too Long, URL: https://example.test/?slovo=" +
                std::string(300 - 56, 'a') + "…"}),
    czt_test::CaseName());

// Failures that are not requests still get a sentence, and stay on one line.
struct OtherCase {
  const char* name;
  std::string text;
  std::string expected;
};

class OtherFailureTest : public ::testing::TestWithParam<OtherCase> {};

TEST_P(OtherFailureTest, GetsSentencesThenTheDetailOnOneLine) {
  const std::string text = GetParam().text == "bad_alloc"
                               ? failure_text(std::bad_alloc())
                               : failure_text(std::runtime_error(GetParam().text));
  EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Each, OtherFailureTest,
    ::testing::Values(OtherCase{"OutOfMemory", "bad_alloc",
                                "メモリが足りません。\nほかのプログラムを閉じてからもう一度お試しく"
                                "ださい。\n詳細：std::bad_alloc"},
                      OtherCase{"ToolkitError", "invalid command name \"x\"\n    while executing",
                                "予期しないエラーが起きました。\nもう一度お試しください。\n"
                                "詳細：invalid command name \"x\"     while executing"},
                      OtherCase{"NoDetail", "",
                                "予期しないエラーが起きました。\nもう一度お試しください。"}),
    czt_test::CaseName());

TEST(StartupFailureText, NamesThePartThatCannotBeUsed) {
  EXPECT_EQ(startup_failure_text(
                FetchError(FetchFailure::kClientSetup, "libcurl cannot be initialised: x")),
            "HTTPクライアントを使えません。\n詳細：libcurl cannot be initialised: x");
  EXPECT_EQ(startup_failure_text(std::runtime_error("libxml2 reads no\ntable cell")),
            "HTMLパーサーを使えません。\n詳細：libxml2 reads no table cell");
}

}  // namespace
}  // namespace app
