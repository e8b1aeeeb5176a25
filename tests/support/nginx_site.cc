#include "nginx_site.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "reader/url.h"
#include "test_helpers.h"

namespace czt_test {
namespace {

namespace fs = std::filesystem;

constexpr const char kEchoModule[] = "/usr/lib/nginx/modules/ngx_http_echo_module.so";

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A port nothing listens on now (nginx may still lose it to another process; the
// start is then tried again on another).
uint16_t free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("no free loopback port");
  }
  ::close(fd);
  return ntohs(addr.sin_port);
}

bool accepts_connections(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

std::string configuration(const NginxConfig& c, const std::string& dir, uint16_t port) {
  const std::string p = std::to_string(port);
  std::ostringstream o;
  if (c.head_delay.count() > 0) o << "load_module " << kEchoModule << ";\n";
  if (::geteuid() == 0) o << "user root;\n";
  o << "worker_processes 1;\n"
    << "error_log " << dir << "/error.log warn;\n"
    << "pid " << dir << "/nginx.pid;\n"
    << "events { worker_connections 256; }\n"
    << "http {\n"
    << "  log_format czt '$connection $request_method \"$request_uri\" $server_protocol $status';\n"
    << "  access_log " << dir << "/access.log czt;\n";
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
    o << "  " << temp << "_temp_path " << dir << "/tmp/" << temp << ";\n";
  }
  o << "  default_type text/html;\n"
    << "  charset utf-8;\n"
    << "  server_tokens off;\n"
    << "  keepalive_timeout " << c.keepalive.count() << "s;\n"
    << "  gzip on;\n"
    << "  gzip_min_length 1;\n"
    << "  server {\n"
    << "    listen 127.0.0.1:" << p << " ssl"
    << (c.protocols == NginxProtocols::kHttp2Offered ? " http2" : "") << ";\n"
    << "    ssl_certificate " << CZT_CERT_DIR << "/server.pem;\n"
    << "    ssl_certificate_key " << CZT_CERT_DIR << "/server.key;\n"
    << "    ssl_protocols TLSv1.2 TLSv1.3;\n"
    << "    root " << dir << "/site;\n"
    << "    location = / {\n";
  if (c.head_delay.count() > 0) {
    o << "      if ($request_method = HEAD) { rewrite ^ /czt-slow-head last; }\n";
  }
  o << "      try_files /pages/$args.html /pages/default.html;\n"
    << "    }\n";
  if (c.head_delay.count() > 0) {
    o << "    location = /czt-slow-head { internal; echo_sleep " << c.head_delay.count() / 1000.0
      << "; echo \"\"; }\n";
  }
  o << replace_all(c.extra, "@PORT@", p) << "\n"
    << "  }\n"
    << "}\n";
  return o.str();
}

}  // namespace

std::map<std::string, std::string> word_pages(const std::map<std::string, std::string>& fixtures) {
  std::map<std::string, std::string> pages;
  for (const auto& [word, fixture] : fixtures) {
    pages[reader::word_page_url("", word).substr(1)] = read_fixture(fixture);
  }
  return pages;
}

bool nginx_available() { return ::access(CZT_NGINX, X_OK) == 0; }

NginxSite::NginxSite(NginxConfig config) {
  fs::create_directories(CZT_NGINX_RUN_DIR);
  std::string templ =
      std::string(CZT_NGINX_RUN_DIR) + "/site-" + std::to_string(::getpid()) + "-XXXXXX";
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a folder for nginx");
  dir_ = templ;
  ::chmod(dir_.c_str(), 0755);
  fs::create_directories(dir_ + "/tmp");
  for (const auto& [query, page] : config.pages) {
    if (query.find('/') != std::string::npos)
      throw std::runtime_error("a query with a slash: " + query);
    write_file(dir_ + "/site/pages/" + query + ".html", page);
  }
  write_file(dir_ + "/site/pages/default.html", config.default_page);
  for (const auto& [path, bytes] : config.files) write_file(dir_ + "/site/" + path, bytes);
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (start_once(config)) return;
  }
  const std::string log = read_file(dir_ + "/error.log");
  fs::remove_all(dir_);
  throw std::runtime_error("nginx did not start: " + log);
}

bool NginxSite::start_once(const NginxConfig& config) {
  port_ = free_port();
  const std::string conf = dir_ + "/nginx.conf";
  write_file(conf, configuration(config, dir_, port_));
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int out = ::open((dir_ + "/output.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::execl(CZT_NGINX, CZT_NGINX, "-p", dir_.c_str(), "-c", conf.c_str(), "-g", "daemon off;",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int i = 0; i < 1000; ++i) {
    if (accepts_connections(port_)) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;  // the port was taken meanwhile, or the configuration is wrong
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop();
  return false;
}

void NginxSite::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);  // fast shutdown: the workers end with the master
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

NginxSite::~NginxSite() {
  stop();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

std::string NginxSite::base_url() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

std::vector<LoggedRequest> NginxSite::requests() const {
  std::vector<LoggedRequest> out;
  std::ifstream in(dir_ + "/access.log");
  std::string line;
  while (std::getline(in, line)) {
    // 12 GET "/?slovo=a" HTTP/2.0 200
    const size_t q1 = line.find('"');
    const size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
    if (q2 == std::string::npos) continue;
    LoggedRequest r;
    std::istringstream head(line.substr(0, q1));
    head >> r.connection >> r.method;
    r.target = line.substr(q1 + 1, q2 - q1 - 1);
    std::istringstream tail(line.substr(q2 + 1));
    tail >> r.protocol >> r.status;
    out.push_back(std::move(r));
  }
  return out;
}

bool NginxSite::wait_for_requests(std::size_t count, std::chrono::milliseconds limit) const {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (requests().size() < count && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return requests().size() >= count;
}

std::vector<std::string> NginxSite::targets(const std::string& method) const {
  std::vector<std::string> out;
  for (const LoggedRequest& r : requests()) {
    if (r.method == method) out.push_back(r.target);
  }
  return out;
}

std::size_t NginxSite::connection_count() const {
  std::set<std::string> connections;
  for (const LoggedRequest& r : requests()) connections.insert(r.connection);
  return connections.size();
}

}  // namespace czt_test
