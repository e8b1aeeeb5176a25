// What the user reads for each kind of failed request, and for a failed start-up.
#include "app/failure_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "test_helpers.h"
#include "text/utf8.h"

namespace app {
namespace {

using reader::FetchError;
using reader::FetchFailure;
using ::testing::HasSubstr;
using ::testing::Not;

struct SentenceCase {
  FetchFailure kind;
  const char* sentence;
};
void PrintTo(const SentenceCase& c, std::ostream* os) { *os << reader::failure_name(c.kind); }

class FailureSentenceTest : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(FailureSentenceTest, SaysWhatHappenedAndWhatToDoThenTheDetail) {
  const SentenceCase& c = GetParam();
  EXPECT_EQ(failure_sentence(c.kind), c.sentence);
  EXPECT_EQ(failure_text(FetchError(c.kind, "libcurl said so")), std::string(c.sentence) + " (libcurl said so)");
  // What happened, then what the user can do; short enough for a message box.
  EXPECT_THAT(c.sentence, HasSubstr("。"));
  EXPECT_LE(text::char_count(c.sentence), 45u);
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, FailureSentenceTest,
    ::testing::Values(
        SentenceCase{FetchFailure::kClientSetup, "通信の準備に失敗しました。プログラムを起動し直してください"},
        SentenceCase{FetchFailure::kNameNotResolved,
                     "名前解決に失敗しました。ネットワークやプロキシの設定を確かめてください"},
        SentenceCase{FetchFailure::kConnectionRefused,
                     "接続が拒否されました。ネットワークやプロキシの設定を確かめてください"},
        SentenceCase{FetchFailure::kUnreachable,
                     "サイトに接続できませんでした。ネットワークやプロキシの設定を確かめてください"},
        SentenceCase{FetchFailure::kTimeLimit,
                     "時間切れです。回線かサイトが混んでいます。しばらくしてからもう一度お試しください"},
        SentenceCase{FetchFailure::kTls,
                     "TLS接続に失敗しました。プロキシやセキュリティソフトの設定を確かめてください"},
        SentenceCase{FetchFailure::kCertificate,
                     "証明書を検証できません。パソコンの日時とプロキシの設定を確かめてください"},
        SentenceCase{FetchFailure::kTooManyRedirects,
                     "リダイレクトが多すぎます。しばらくしてからもう一度お試しください"},
        SentenceCase{FetchFailure::kRedirectRefused,
                     "HTTPS 以外への転送を拒否しました。しばらくしてからもう一度お試しください"},
        SentenceCase{FetchFailure::kHttpClientError,
                     "サイトがページを返しませんでした。単語を確かめてもう一度お試しください"},
        SentenceCase{FetchFailure::kHttpServerError,
                     "サイトが混み合っているか障害中です。しばらくしてからもう一度お試しください"},
        SentenceCase{FetchFailure::kBrokenConnection,
                     "接続が途中で切れました。ネットワークを確かめてもう一度お試しください"},
        SentenceCase{FetchFailure::kTooLarge, "応答が大きすぎます。このページは表示できません"},
        SentenceCase{FetchFailure::kTooDeep, "ページの入れ子が深すぎます。このページは表示できません"},
        SentenceCase{FetchFailure::kBadContentEncoding,
                     "応答の圧縮データが壊れています。しばらくしてからもう一度お試しください"},
        SentenceCase{FetchFailure::kNotHttp,
                     "サイトの応答がHTTPではありません。プロキシやセキュリティソフトの設定を確かめてください"},
        SentenceCase{FetchFailure::kOther, "通信に失敗しました。ネットワークを確かめてもう一度お試しください"}),
    [](const auto& info) {
      std::string name(reader::failure_name(info.param.kind));
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(FailureText, StatusFailureNamesCodeReasonAndUrl) {
  const std::string url = "https://example.test/?slovo=pes";
  FetchError e(FetchFailure::kHttpServerError, "HTTP 503 Service Unavailable, URL: " + url, 503,
               "Service Unavailable", url);
  EXPECT_EQ(failure_text(e), "サイトが混み合っているか障害中です。しばらくしてからもう一度お試しください "
                             "(HTTP 503 Service Unavailable, URL: " + url + ")");
}

// Failures that are not requests still get a sentence, and stay on one line.
struct OtherCase {
  const char* name;
  std::string text;
  std::string expected;
};
void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.name; }

class OtherFailureTest : public ::testing::TestWithParam<OtherCase> {};

TEST_P(OtherFailureTest, GetsASentenceOnOneLine) {
  const std::string text = GetParam().text == "bad_alloc" ? failure_text(std::bad_alloc())
                                                           : failure_text(std::runtime_error(GetParam().text));
  EXPECT_EQ(text, GetParam().expected);
  EXPECT_THAT(text, Not(HasSubstr("\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Each, OtherFailureTest,
    ::testing::Values(
        OtherCase{"OutOfMemory", "bad_alloc",
                  "メモリが足りません。ほかのプログラムを閉じてからもう一度お試しください (std::bad_alloc)"},
        OtherCase{"ToolkitError", "invalid command name \"x\"\n    while executing",
                  "予期しないエラーが起きました。もう一度お試しください (invalid command name \"x\"     while executing)"},
        OtherCase{"NoDetail", "", "予期しないエラーが起きました。もう一度お試しください"}),
    czt_test::CaseName());

TEST(StartupFailureText, NamesThePartThatCannotBeUsed) {
  EXPECT_EQ(startup_failure_text(FetchError(FetchFailure::kClientSetup, "libcurl cannot be initialised: x")),
            "HTTPクライアントを使えません (libcurl cannot be initialised: x)");
  EXPECT_EQ(startup_failure_text(std::runtime_error("libxml2 reads no\ntable cell")),
            "HTMLパーサーを使えません (libxml2 reads no table cell)");
}

}  // namespace
}  // namespace app
