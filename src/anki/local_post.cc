#include "anki/local_post.h"

#include <curl/curl.h>

#include <memory>

#include "reader/fetch_error.h"

namespace anki {
namespace {

constexpr size_t kMaxAnswerBytes = 1024 * 1024;

size_t keep(char* data, size_t size, size_t count, void* user) {
  auto* out = static_cast<std::string*>(user);
  if (out->size() + size * count > kMaxAnswerBytes) return 0;  // ends the transfer
  out->append(data, size * count);
  return size * count;
}

}  // namespace

std::string post_local_json(const std::string& url, const std::string& body, long timeout_ms) {
  if (url.rfind("http://127.0.0.1:", 0) != 0)
    throw reader::FetchError(reader::FetchFailure::kOther, "not a loopback URL: " + url);
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  if (!easy) throw reader::FetchError(reader::FetchFailure::kClientSetup, "curl_easy_init failed");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
  std::string answer;
  CURL* h = easy.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, keep);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
  const CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    const reader::FetchFailure kind =
        rc == CURLE_OPERATION_TIMEDOUT ? reader::FetchFailure::kTimeLimit
        : rc == CURLE_COULDNT_CONNECT  ? reader::FetchFailure::kConnectionRefused
        : rc == CURLE_WRITE_ERROR      ? reader::FetchFailure::kTooLarge
                                       : reader::FetchFailure::kOther;
    throw reader::FetchError(kind, curl_easy_strerror(rc));
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400)
    throw reader::FetchError(reader::FetchFailure::kHttpClientError,
                             "HTTP " + std::to_string(status), status);
  return answer;
}

}  // namespace anki
