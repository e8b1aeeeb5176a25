#include "reader/background_transfer.h"

#include <algorithm>

#include "reader/fetch_error.h"

namespace reader {

BackgroundTransfer::BackgroundTransfer() : multi_(curl_multi_init()) {
  if (!multi_) throw FetchError(FetchFailure::kClientSetup, "curl_multi_init failed");
  curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &BackgroundTransfer::on_socket);
  curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
  curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &BackgroundTransfer::on_timer);
  curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  // The connection it opens is kept for the next transfer, and only that one.
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 1L);
}

BackgroundTransfer::~BackgroundTransfer() {
  cancel();
  curl_multi_cleanup(multi_);
}

bool BackgroundTransfer::start(CURL* easy, EventLoop& loop, std::function<void(CURLcode)> on_end) {
  cancel();
  loop_ = &loop;
  on_end_ = std::move(on_end);
  easy_ = easy;
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    easy_ = nullptr;
    return false;
  }
  return true;  // libcurl has asked for a timer: the transfer begins when it fires
}

// libcurl tells which events it waits for on a socket, or that it is done with one.
int BackgroundTransfer::on_socket(CURL*, curl_socket_t socket, int what, void* self,
                                  void*) noexcept {
  auto* t = static_cast<BackgroundTransfer*>(self);
  int wanted = 0;
  if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) wanted |= EventLoop::kReadable;
  if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) wanted |= EventLoop::kWritable;
  if (wanted == 0) {
    t->watched_.erase(socket);
  } else {
    t->watched_[socket] = wanted;
  }
  if (t->loop_) {
    t->loop_->watch_socket(static_cast<std::intptr_t>(socket), wanted,
                           [t, socket](int events) { t->act(socket, events); });
  }
  return 0;
}

// libcurl asks to be called after `timeout_ms` (0: as soon as possible; -1: never).
// It must not be called from inside this callback, so even 0 goes through the loop.
int BackgroundTransfer::on_timer(CURLM*, long timeout_ms, void* self) noexcept {
  auto* t = static_cast<BackgroundTransfer*>(self);
  if (!t->loop_) return 0;
  if (timeout_ms < 0) {
    t->loop_->cancel_timer();
  } else {
    t->loop_->set_timer(std::chrono::milliseconds(timeout_ms),
                        [t] { t->act(CURL_SOCKET_TIMEOUT, 0); });
  }
  return 0;
}

void BackgroundTransfer::act(curl_socket_t socket, int events) {
  if (!easy_) return;
  int mask = 0;
  if (events & EventLoop::kReadable) mask |= CURL_CSELECT_IN;
  if (events & EventLoop::kWritable) mask |= CURL_CSELECT_OUT;
  int running = 0;
  curl_multi_socket_action(multi_, socket, mask, &running);
  end_if_done();
}

// Reads libcurl's messages: the running transfer that ended calls its on_end and is
// detached; `beside`'s end is handed back through `beside_result`.
void BackgroundTransfer::end_if_done(CURL* beside, std::optional<CURLcode>* beside_result) {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    if (beside && msg->easy_handle == beside) {
      *beside_result = msg->data.result;
    } else if (easy_ && msg->easy_handle == easy_) {
      const CURLcode result = msg->data.result;
      auto on_end = std::move(on_end_);
      if (on_end) on_end(result);
      detach();
    }
  }
}

// One blocking wait on the multi handle's sockets (as a lookup blocks anyway), then
// whatever work is due.
void BackgroundTransfer::step(long max_wait_ms) {
  long curl_wait = -1;
  curl_multi_timeout(multi_, &curl_wait);
  const long wait = curl_wait < 0 ? max_wait_ms : std::min(curl_wait, max_wait_ms);
  int ready = 0;
  curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::max(wait, 0L)), &ready);
  int running = 0;
  curl_multi_perform(multi_, &running);
}

void BackgroundTransfer::drive(Clock::time_point deadline, const std::function<bool()>& stop) {
  while (easy_ && !(stop && stop())) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    step(static_cast<long>(left.count()));
    end_if_done();
  }
}

CURLcode BackgroundTransfer::run_beside(CURL* easy) {
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  std::optional<CURLcode> result;
  while (!result) {
    step(1000);
    end_if_done(easy, &result);
  }
  curl_multi_remove_handle(multi_, easy);
  cancel();
  return *result;
}

void BackgroundTransfer::cancel() {
  if (easy_) detach();
}

void BackgroundTransfer::detach() {
  CURL* easy = easy_;
  easy_ = nullptr;
  on_end_ = nullptr;
  curl_multi_remove_handle(multi_, easy);
  if (loop_) {
    for (const auto& [socket, wanted] : watched_)
      loop_->watch_socket(static_cast<std::intptr_t>(socket), 0, {});
    loop_->cancel_timer();
  }
  watched_.clear();
}

}  // namespace reader
