// nginx (Debian's package) as a real HTTP/2 and HTTP/1.1 server for tests and
// benchmarks: started as an ordinary process (never the system service) from a
// configuration written into a folder of its own under the build folder, on a free
// loopback port, with the test certificate, and stopped by the destructor.
//
// It serves the site's pages as files: the word and entry query forms (the query
// string, "slovo=%C5%BEena") each mapped to a page, every other request for "/" to
// the default page, idle connections closed after 5 s (keepalive_timeout), gzip on.
// A test may add server directives of its own (locations for statuses, redirects,
// large files, or a proxy to a scripted upstream) and files under the site's root.
// Every request is logged; the log names the connection it came on.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace czt_test {

enum class NginxProtocols {
  kHttp2Offered,  // ALPN offers h2 and http/1.1
  kHttp1Only,     // http/1.1 only
};

struct NginxConfig {
  NginxProtocols protocols = NginxProtocols::kHttp2Offered;
  std::map<std::string, std::string> pages;  // query string -> page (UTF-8 HTML)
  std::string default_page = "<p>no page for this query</p>";
  // HEAD requests of "/" answered only after this long (the echo module's sleep).
  std::chrono::milliseconds head_delay{0};
  // Idle connections are closed after this long.
  std::chrono::seconds keepalive{5};
  // More directives for the server block; "@PORT@" is replaced by the port.
  std::string extra;
  // Files under the site's root: path ("big.html") -> bytes.
  std::map<std::string, std::string> files;
};

// The page map of `words` -> fixture file names (tests/data) under the word page form.
std::map<std::string, std::string> word_pages(const std::map<std::string, std::string>& fixtures);

struct LoggedRequest {
  std::string connection;  // nginx's serial number of the connection
  std::string method;
  std::string target;    // "/?slovo=a"
  std::string protocol;  // "HTTP/2.0" or "HTTP/1.1"
  int status = 0;
};

class NginxSite {
 public:
  // Writes the configuration and starts nginx; throws std::runtime_error (with
  // nginx's own error log) when it cannot.
  explicit NginxSite(NginxConfig config);
  ~NginxSite();
  NginxSite(const NginxSite&) = delete;
  NginxSite& operator=(const NginxSite&) = delete;

  uint16_t port() const { return port_; }
  std::string base_url() const;  // "https://127.0.0.1:PORT/"
  const std::string& folder() const { return dir_; }

  // The requests logged so far (nginx logs a request when its answer has gone out).
  std::vector<LoggedRequest> requests() const;
  // Waits (up to `limit`) until at least `count` requests are logged; nginx writes
  // the log line just after the answer has gone out.
  bool wait_for_requests(std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  std::vector<std::string> targets(const std::string& method = "GET") const;
  // Connections that carried at least one request.
  std::size_t connection_count() const;

 private:
  bool start_once(const NginxConfig& config);
  void stop();

  std::string dir_;
  uint16_t port_ = 0;
  pid_t pid_ = -1;
};

// nginx is installed and can be run (the tests that need it are skipped otherwise).
bool nginx_available();

}  // namespace czt_test
