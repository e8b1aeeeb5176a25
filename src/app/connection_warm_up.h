// Warms the connection to the site when the user shows that a lookup is coming: the
// pointer enters the window, the word field gets the focus, a key is typed or text
// is pasted into it, the clipboard watch puts a word into it. The site reader then
// opens its connection in the background, from the toolkit's event loop, so that the
// lookup's request goes out on a ready connection. The reader decides whether a
// warm-up is due (none while a connection is kept, at most one every few seconds).
#pragma once

#include <string>

#include "reader/event_loop.h"
#include "reader/site_reader.h"
#include "tk/event_sources.h"
#include "tk/interp.h"

namespace app {

class ConnectionWarmUp : public reader::EventLoop {
 public:
  // Only keeps `site_reader`, which may be built later but must outlive the warm-up's
  // use of this loop (its running warm-up stops watching when it goes).
  ConnectionWarmUp(tk::Interp& tk, reader::SiteReader& site_reader);
  ~ConnectionWarmUp() override;  // the signs are no longer bound
  ConnectionWarmUp(const ConnectionWarmUp&) = delete;
  ConnectionWarmUp& operator=(const ConnectionWarmUp&) = delete;

  // Binds the signs of a coming lookup: the pointer entering `root` (a toplevel), the
  // focus, keys and pastes in `entry`.
  void bind_signs(const std::string& root, const std::string& entry);

  // A sign of a coming lookup.
  void expect_lookup();

  // reader::EventLoop, on the toolkit's event loop.
  void watch_socket(std::intptr_t socket, int wanted, std::function<void(int)> ready) override;
  void set_timer(std::chrono::milliseconds delay, std::function<void()> due) override;
  void cancel_timer() override;

  const tk::EventSources& sources() const { return sources_; }

 private:
  tk::Interp& tk_;
  reader::SiteReader& site_reader_;
  tk::EventSources sources_;
};

}  // namespace app
