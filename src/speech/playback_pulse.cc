// Playback through the PulseAudio client library, on a main loop of its own that
// runs on the calling thread only while connecting or playing: no thread of the
// library's, and a stop from another thread only wakes the loop (pa_mainloop_wakeup
// is the one call that may come from another thread).
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "speech/playback.h"

namespace speech {
namespace {

using Clock = std::chrono::steady_clock;

std::string context_error(pa_context* context) { return pa_strerror(pa_context_errno(context)); }

// Runs one turn of the loop, waiting at most until `deadline`.
void run_once(pa_mainloop* loop, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  const auto timeout = std::clamp<long long>(left.count(), 0, INT_MAX);
  // The prepare step only fails when the loop was told to quit, which this loop never is.
  if (pa_mainloop_prepare(loop, static_cast<int>(timeout)) < 0) return;
  if (pa_mainloop_poll(loop) < 0) return;
  pa_mainloop_dispatch(loop);
}

}  // namespace

struct Playback::Impl {
  PlaybackOptions options;
  pa_mainloop* loop = nullptr;
  pa_context* context = nullptr;

  ~Impl() { close(); }

  void close() {
    if (context != nullptr) {
      pa_context_disconnect(context);
      pa_context_unref(context);
      context = nullptr;
    }
    if (loop != nullptr) {
      pa_mainloop_free(loop);
      loop = nullptr;
    }
  }

  std::optional<SpeechFailure> connect(std::stop_token stop) {
    if (context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY) {
      return std::nullopt;
    }
    close();  // a connection that failed or was lost is made anew
    loop = pa_mainloop_new();
    pa_proplist* properties = pa_proplist_new();
    if (loop == nullptr || properties == nullptr) {
      if (properties != nullptr) pa_proplist_free(properties);
      return SpeechFailure{SpeechFailureKind::kNoSoundOutput, "cannot set up the client"};
    }
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, options.application_name.c_str());
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "czech-tables");
    context = pa_context_new_with_proplist(pa_mainloop_get_api(loop),
                                           options.application_name.c_str(), properties);
    pa_proplist_free(properties);
    if (context == nullptr) {
      return SpeechFailure{SpeechFailureKind::kNoSoundOutput, "cannot set up the client"};
    }
    // No autospawn: a session without a server must not get one started behind the
    // user's back (nor wait for it).
    if (pa_context_connect(context, options.server.empty() ? nullptr : options.server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      return lost(context_error(context));
    }
    const auto deadline = Clock::now() + options.connect_time_limit;
    std::stop_callback wake(stop, [this] { pa_mainloop_wakeup(loop); });
    for (;;) {
      const pa_context_state_t state = pa_context_get_state(context);
      if (state == PA_CONTEXT_READY) return std::nullopt;
      if (!PA_CONTEXT_IS_GOOD(state)) return lost(context_error(context));
      if (stop.stop_requested()) return lost("stopped");
      if (Clock::now() >= deadline) {
        return lost("no answer within " + std::to_string(options.connect_time_limit.count()) +
                    " ms");
      }
      run_once(loop, deadline);
    }
  }

  SpeechFailure lost(std::string reason) {
    close();
    return SpeechFailure{SpeechFailureKind::kNoSoundOutput, std::move(reason)};
  }

  std::optional<SpeechFailure> play(const Waveform& sound, std::stop_token stop,
                                    const std::function<void()>& started) {
    if (sound.samples.empty() || sound.sample_rate <= 0 || stop.stop_requested()) {
      return std::nullopt;
    }
    if (auto failure = connect(stop)) return failure;

    const pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(sound.sample_rate), 1};
    pa_stream* stream = pa_stream_new(context, "word", &spec, nullptr);
    if (stream == nullptr)
      return SpeechFailure{SpeechFailureKind::kPlayback, context_error(context)};
    pa_buffer_attr attributes;
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.tlength = static_cast<std::uint32_t>(
        pa_usec_to_bytes(std::chrono::microseconds(options.buffer_ahead).count(), &spec));
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    std::optional<SpeechFailure> failure;
    if (pa_stream_connect_playback(stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) < 0) {
      failure = SpeechFailure{SpeechFailureKind::kPlayback, context_error(context)};
    } else {
      failure = feed(stream, sound, stop, started);
    }
    // Disconnecting drops what the server still holds: a stopped word ends at once.
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    const auto flush_deadline = Clock::now() + options.stop_flush_limit;
    while (pa_context_is_pending(context) > 0 && Clock::now() < flush_deadline) {
      run_once(loop, flush_deadline);
    }
    if (failure && failure->kind == SpeechFailureKind::kPlayback &&
        pa_context_get_state(context) != PA_CONTEXT_READY) {
      close();  // made again on the next play
    }
    return failure;
  }

  // Hands the samples to the server as it asks for them, then waits until it has
  // played them.
  std::optional<SpeechFailure> feed(pa_stream* stream, const Waveform& sound, std::stop_token& stop,
                                    const std::function<void()>& started) {
    std::stop_callback wake(stop, [this] { pa_mainloop_wakeup(loop); });
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sound.samples.data());
    const std::size_t total = sound.samples.size() * sizeof(std::int16_t);
    std::size_t written = 0;
    bool drained = false;
    pa_operation* drain = nullptr;
    const auto deadline = Clock::now() + sound.duration() + options.play_margin;
    std::optional<SpeechFailure> failure;
    while (!stop.stop_requested() && !drained) {
      const pa_stream_state_t state = pa_stream_get_state(stream);
      if (!PA_STREAM_IS_GOOD(state) || pa_context_get_state(context) != PA_CONTEXT_READY) {
        failure = SpeechFailure{SpeechFailureKind::kPlayback, context_error(context)};
        break;
      }
      if (state == PA_STREAM_READY) {
        const std::size_t writable = pa_stream_writable_size(stream);
        // Whole samples only; the library copies them (no free callback).
        const std::size_t chunk = written < total && writable != static_cast<std::size_t>(-1)
                                      ? std::min(writable, total - written) & ~std::size_t{1}
                                      : 0;
        if (chunk > 0) {
          if (pa_stream_write(stream, bytes + written, chunk, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            failure = SpeechFailure{SpeechFailureKind::kPlayback, context_error(context)};
            break;
          }
          if (written == 0 && started) started();
          written += chunk;
          continue;  // more may be writable at once
        }
        if (written == total && drain == nullptr) {
          drain = pa_stream_drain(
              stream, [](pa_stream*, int, void* done) { *static_cast<bool*>(done) = true; },
              &drained);
          if (drain == nullptr) {
            failure = SpeechFailure{SpeechFailureKind::kPlayback, context_error(context)};
            break;
          }
        }
      }
      if (Clock::now() >= deadline) {
        failure = SpeechFailure{SpeechFailureKind::kPlayback, "the sound server stalled"};
        break;
      }
      run_once(loop, deadline);
    }
    if (drain != nullptr) {
      if (!drained) pa_operation_cancel(drain);
      pa_operation_unref(drain);
    }
    return failure;
  }
};

Playback::Playback(PlaybackOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

Playback::~Playback() = default;

std::optional<SpeechFailure> Playback::connect(std::stop_token stop) {
  return impl_->connect(std::move(stop));
}

std::optional<SpeechFailure> Playback::play(const Waveform& sound, std::stop_token stop,
                                            const std::function<void()>& started) {
  return impl_->play(sound, std::move(stop), started);
}

}  // namespace speech
