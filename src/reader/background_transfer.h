// One libcurl transfer run in the background by the program's event loop, through
// libcurl's multi interface: its sockets are watched and its timeouts kept by the
// loop, so the window never waits for it. A caller that needs the transfer now (a
// lookup that wants its connection) drives it here, blocking, or runs a transfer of
// its own beside it in the same multi handle, where the two may share one HTTP/2
// connection.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include "reader/event_loop.h"

namespace reader {

class BackgroundTransfer {
 public:
  using Clock = std::chrono::steady_clock;

  // Throws FetchError (kClientSetup) when libcurl refuses the multi handle.
  BackgroundTransfer();
  ~BackgroundTransfer();  // cancels a running transfer
  BackgroundTransfer(const BackgroundTransfer&) = delete;
  BackgroundTransfer& operator=(const BackgroundTransfer&) = delete;

  // Starts `easy`, set up by the caller, with `loop` driving it; `on_end(result)` is
  // called once when it ends by itself, while it is still attached (so the caller
  // can ask libcurl about its connection). Returns false when libcurl refuses.
  bool start(CURL* easy, EventLoop& loop, std::function<void(CURLcode)> on_end);
  bool running() const { return easy_ != nullptr; }

  // Drives the transfer here, blocking, until it ends, `deadline` passes or `stop()`
  // holds (asked after each step). A transfer that ends calls its on_end as usual.
  void drive(Clock::time_point deadline, const std::function<bool()>& stop);

  // Runs `easy`, set up by the caller, to its end here, blocking, in the same multi
  // handle as the running transfer, and returns its result; `easy` is detached again
  // before this returns. The running transfer is driven meanwhile (it may end, as by
  // itself); if it is still running afterwards it is cancelled. `easy`'s own limits
  // bound the wait.
  CURLcode run_beside(CURL* easy);

  // Ends the transfer now (closing its connection if it is not ready) and stops
  // every watch and timer of the loop.
  void cancel();

 private:
  static int on_socket(CURL*, curl_socket_t socket, int what, void* self, void*) noexcept;
  static int on_timer(CURLM*, long timeout_ms, void* self) noexcept;
  void act(curl_socket_t socket, int events);
  void end_if_done(CURL* beside = nullptr, std::optional<CURLcode>* beside_result = nullptr);
  void step(long max_wait_ms);
  void detach();

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  EventLoop* loop_ = nullptr;
  std::function<void(CURLcode)> on_end_;
  std::map<curl_socket_t, int> watched_;  // socket -> EventLoop::Events wanted
};

}  // namespace reader
