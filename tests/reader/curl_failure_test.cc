#include "reader/curl_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace reader {
namespace {

// What the client's own callbacks saw when the transfer ended.
enum class Seen { kNothing, kIdle, kResendRefused, kTooManyInterim, kTooLarge };

Transfer transfer_that_saw(Seen seen) {
  Transfer t;
  t.idle_timeout = seen == Seen::kIdle;
  t.resend_refused = seen == Seen::kResendRefused;
  t.too_many_interim = seen == Seen::kTooManyInterim;
  t.too_large = seen == Seen::kTooLarge;
  return t;
}

TEST(FailureKind, LibcurlCodesAndTheClientsOwnAborts) {
  struct Case {
    CURLcode rc;
    long os_errno;
    Seen seen;
    FetchFailure kind;
  };
  using F = FetchFailure;
  for (const Case& c : {
           Case{CURLE_OPERATION_TIMEDOUT, 0, Seen::kNothing, F::kTimeLimit},
           Case{CURLE_COULDNT_RESOLVE_HOST, 0, Seen::kNothing, F::kNameNotResolved},
           Case{CURLE_COULDNT_RESOLVE_PROXY, 0, Seen::kNothing, F::kNameNotResolved},
           // Only the system's own word tells a refused connection from a lost route.
           Case{CURLE_COULDNT_CONNECT, ECONNREFUSED, Seen::kNothing, F::kConnectionRefused},
           Case{CURLE_COULDNT_CONNECT, ENETUNREACH, Seen::kNothing, F::kUnreachable},
           Case{CURLE_COULDNT_CONNECT, 0, Seen::kNothing, F::kUnreachable},
           // The resend rule counts on these being a broken connection.
           Case{CURLE_RECV_ERROR, 0, Seen::kNothing, F::kBrokenConnection},
           Case{CURLE_SEND_ERROR, 0, Seen::kNothing, F::kBrokenConnection},
           Case{CURLE_GOT_NOTHING, 0, Seen::kNothing, F::kBrokenConnection},
           Case{CURLE_PARTIAL_FILE, 0, Seen::kNothing, F::kBrokenConnection},
           Case{CURLE_HTTP2, 0, Seen::kNothing, F::kBrokenConnection},
           Case{CURLE_HTTP2_STREAM, 0, Seen::kNothing, F::kBrokenConnection},
           Case{CURLE_PEER_FAILED_VERIFICATION, 0, Seen::kNothing, F::kCertificate},
           Case{CURLE_SSL_CACERT_BADFILE, 0, Seen::kNothing, F::kCertificate},
           Case{CURLE_SSL_CONNECT_ERROR, 0, Seen::kNothing, F::kTls},
           Case{CURLE_SSL_CIPHER, 0, Seen::kNothing, F::kTls},
           Case{CURLE_UNSUPPORTED_PROTOCOL, 0, Seen::kNothing, F::kNotHttp},
           Case{CURLE_WEIRD_SERVER_REPLY, 0, Seen::kNothing, F::kNotHttp},
           Case{CURLE_FILESIZE_EXCEEDED, 0, Seen::kNothing, F::kTooLarge},
           Case{CURLE_BAD_CONTENT_ENCODING, 0, Seen::kNothing, F::kBadContentEncoding},
           // A write that failed is the body cap only when the cap stopped it.
           Case{CURLE_WRITE_ERROR, 0, Seen::kTooLarge, F::kTooLarge},
           Case{CURLE_WRITE_ERROR, 0, Seen::kNothing, F::kOther},
           Case{CURLE_OUT_OF_MEMORY, 0, Seen::kNothing, F::kOther},
           // The client's own aborts reach libcurl as a callback's refusal.
           Case{CURLE_ABORTED_BY_CALLBACK, 0, Seen::kIdle, F::kTimeLimit},
           Case{CURLE_COULDNT_CONNECT, 0, Seen::kResendRefused, F::kBrokenConnection},
           Case{CURLE_WRITE_ERROR, 0, Seen::kTooManyInterim, F::kNotHttp},
       }) {
    EXPECT_EQ(failure_kind(c.rc, c.os_errno, transfer_that_saw(c.seen)), c.kind)
        << curl_easy_strerror(c.rc) << ", errno " << c.os_errno << ", seen "
        << static_cast<int>(c.seen);
  }
}

TEST(TransferFailure, TheClientsOwnAbortsGetTheirOwnDetail) {
  RequestOptions options;
  options.data_timeout_s = 7;
  struct Case {
    CURLcode rc;
    Seen seen;
    FetchFailure kind;
    DetailCode code;
    long number;
  };
  for (const Case& c : {
           Case{CURLE_ABORTED_BY_CALLBACK, Seen::kIdle, FetchFailure::kTimeLimit,
                DetailCode::kNoDataFor, 7},
           Case{CURLE_COULDNT_CONNECT, Seen::kResendRefused, FetchFailure::kBrokenConnection,
                DetailCode::kClosedBeforeAnswer, 0},
           Case{CURLE_WRITE_ERROR, Seen::kTooLarge, FetchFailure::kTooLarge,
                DetailCode::kBodyLargerThan, 8},
           Case{CURLE_FILESIZE_EXCEEDED, Seen::kNothing, FetchFailure::kTooLarge,
                DetailCode::kBodyLargerThan, 8},
       }) {
    const FetchError e = transfer_failure(c.rc, 0, transfer_that_saw(c.seen), "Callback aborted",
                                          options, "https://a.test/");
    EXPECT_EQ(e.kind(), c.kind) << e.what();
    EXPECT_EQ(e.own_detail().code, c.code) << e.what();
    EXPECT_EQ(e.own_detail().number, c.number) << e.what();
    EXPECT_EQ(e.url(), "https://a.test/");
  }
  const FetchError interim =
      transfer_failure(CURLE_WRITE_ERROR, 0, transfer_that_saw(Seen::kTooManyInterim),
                       "Failure writing", options, "https://a.test/");
  EXPECT_EQ(interim.kind(), FetchFailure::kNotHttp);
  EXPECT_EQ(interim.detail(), "more than 5 interim (1xx) answers");
}

TEST(TransferFailure, LibcurlsMessageIsOneCutAsciiLine) {
  const RequestOptions options;
  const Transfer t;
  // The handle's own message is preferred to the code's generic one.
  EXPECT_EQ(
      transfer_failure(CURLE_COULDNT_CONNECT, 0, t, "Failed to connect to a.test", options, "")
          .detail(),
      "Failed to connect to a.test");
  EXPECT_EQ(transfer_failure(CURLE_COULDNT_CONNECT, 0, t, "", options, "").detail(),
            curl_easy_strerror(CURLE_COULDNT_CONNECT));
  // Server text in any encoding and with line breaks, far longer than a dialog needs.
  const std::string quoted = "  SSL: \xC5\xBE\r\nname\t" + std::string(1000, 'x');
  const std::string detail =
      transfer_failure(CURLE_PEER_FAILED_VERIFICATION, 0, t, quoted.c_str(), options, "").detail();
  EXPECT_EQ(detail.size(), kMaxDetailChars);
  EXPECT_EQ(detail.substr(0, 15), "SSL: ??  name x");
  EXPECT_EQ(detail.substr(detail.size() - 3), "...");
}

TEST(StatusFailure, NamesCodeReasonAndUrlWithTheKindOfItsClass) {
  const FetchError not_found = status_failure(404, "Gone Away", false, "https://a.test/x");
  EXPECT_EQ(not_found.kind(), FetchFailure::kHttpClientError);
  EXPECT_EQ(not_found.detail(), "HTTP 404 Gone Away, URL: https://a.test/x");
  EXPECT_EQ(not_found.status(), 404);
  EXPECT_EQ(not_found.reason(), "Gone Away");

  // HTTP/2 sends no reason phrase: the code's standard one stands in.
  const FetchError h2 = status_failure(503, "", true, "https://a.test/");
  EXPECT_EQ(h2.kind(), FetchFailure::kHttpServerError);
  EXPECT_EQ(h2.reason(), "Service Unavailable");
  EXPECT_EQ(h2.detail(), "HTTP 503 Service Unavailable, URL: https://a.test/");

  const FetchError bare = status_failure(599, "", false, "https://a.test/");
  EXPECT_EQ(bare.detail(), "HTTP 599, URL: https://a.test/");

  const FetchError long_url =
      status_failure(500, "Oops", false, "https://a.test/" + std::string(1000, 'p'));
  EXPECT_EQ(long_url.detail().size(), kMaxDetailChars);
  EXPECT_EQ(long_url.url().size(), 1015u);  // the URL itself is kept whole
}

}  // namespace
}  // namespace reader
