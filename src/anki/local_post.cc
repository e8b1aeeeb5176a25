#include "anki/local_post.h"

#include <curl/curl.h>

#include <memory>

namespace anki {
namespace {

constexpr size_t kMaxAnswerBytes = 1024 * 1024;

using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

size_t keep(char* data, size_t size, size_t count, void* user) {
  auto* out = static_cast<std::string*>(user);
  if (out->size() + size * count > kMaxAnswerBytes) return 0;  // ends the transfer
  out->append(data, size * count);
  return size * count;
}

// A part of a parsed URL; empty when it has none.
std::string part(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return "";
  std::string out = text;
  curl_free(text);
  return out;
}

// `url` parsed, when it is plain HTTP to 127.0.0.1; nothing otherwise.
Url parsed_loopback(std::string_view url) {
  Url parsed(curl_url(), curl_url_cleanup);
  if (!parsed) return Url(nullptr, curl_url_cleanup);
  const std::string text(url);
  // No scheme is guessed: "127.0.0.1:8765" alone is refused.
  if (text.find('\0') != std::string::npos ||
      curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
    return Url(nullptr, curl_url_cleanup);
  const bool loopback = part(parsed.get(), CURLUPART_SCHEME) == "http" &&
                        part(parsed.get(), CURLUPART_HOST) == "127.0.0.1" &&
                        part(parsed.get(), CURLUPART_USER).empty() &&
                        part(parsed.get(), CURLUPART_PASSWORD).empty() &&
                        part(parsed.get(), CURLUPART_OPTIONS).empty();
  return loopback ? std::move(parsed) : Url(nullptr, curl_url_cleanup);
}

}  // namespace

bool is_loopback_http_url(std::string_view url) { return parsed_loopback(url) != nullptr; }

std::string post_local_json(const std::string& url, const std::string& body, long timeout_ms) {
  const Url parsed = parsed_loopback(url);
  if (!parsed) throw PostError(PostFailure::kNotLoopback, "not a loopback HTTP URL");
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  if (!easy) throw PostError(PostFailure::kSetup, "curl_easy_init failed");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
  if (!headers) throw PostError(PostFailure::kSetup, "curl_slist_append failed");
  std::string answer;
  CURL* h = easy.get();
  // Each option is checked: a libcurl that refused one would send the notes with
  // weaker rules (through a proxy, without a limit, elsewhere).
  auto set = [h](CURLoption option, auto value) {
    if (const CURLcode rc = curl_easy_setopt(h, option, value); rc != CURLE_OK)
      throw PostError(PostFailure::kSetup, curl_easy_strerror(rc));
  };
  // The parsed URL itself, so that libcurl sends to what was checked.
  set(CURLOPT_CURLU, parsed.get());
  set(CURLOPT_PROTOCOLS_STR, "http");
  set(CURLOPT_NOPROXY, "*");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_TIMEOUT_MS, timeout_ms);
  set(CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  set(CURLOPT_HTTPHEADER, headers.get());
  set(CURLOPT_POSTFIELDS, body.c_str());
  set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  set(CURLOPT_WRITEFUNCTION, keep);
  set(CURLOPT_WRITEDATA, &answer);
  const CURLcode rc = curl_easy_perform(h);
  if (rc != CURLE_OK) {
    const PostFailure kind = rc == CURLE_OPERATION_TIMEDOUT ? PostFailure::kTimeLimit
                             : rc == CURLE_COULDNT_CONNECT  ? PostFailure::kNoConnection
                             : rc == CURLE_WRITE_ERROR      ? PostFailure::kTooLarge
                                                            : PostFailure::kOther;
    throw PostError(kind, curl_easy_strerror(rc));
  }
  long status = 0;
  if (curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
    throw PostError(PostFailure::kOther, "no response code");
  if (status >= 400) throw PostError(PostFailure::kHttpStatus, "HTTP " + std::to_string(status));
  return answer;
}

}  // namespace anki
