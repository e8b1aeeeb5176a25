#include "speech/playback.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include "pulse_server.h"
#include "scratch_folder.h"
#include "speech/synthesizer.h"
#include "test_helpers.h"

namespace speech {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Waveform word_sound(const char* phonemes) {
  Synthesis synthesis = Synthesizer().synthesize_phonemes(phonemes);
  EXPECT_TRUE(synthesis.ok());
  return std::move(synthesis.sound);
}

constexpr const char* kLongPhrase = "'ne:po,R^ijatelski: 'ne:po,R^ijatelski: 'ne:po,R^ijatelski:";

// A server of the test's own, and this process pointed at it.
class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    server_ = std::make_unique<czt_test::PulseServer>(scratch_.file("pulse"));
    ASSERT_TRUE(server_->ready()) << server_->log();
    czt_test::use_sound_server(server_->address());
  }

  czt_test::ScratchFolder scratch_;
  std::unique_ptr<czt_test::PulseServer> server_;
};

TEST_F(PlaybackTest, TheServerPlaysTheWholeWord) {
  const Waveform sound = word_sound("t'exn^ika");
  czt_test::MonitorRecording recording(*server_, scratch_.file("word.raw"), sound.sample_rate);
  ASSERT_TRUE(recording.recording());
  Playback playback;
  int started = 0;
  const auto start = Clock::now();
  EXPECT_FALSE(playback.play(sound, {}, [&started] { ++started; }));
  const double took = ms_since(start);
  EXPECT_EQ(started, 1);
  // play() returns once the server has played the word, not before.
  EXPECT_GE(took, static_cast<double>(sound.duration().count()) * 0.9);
  EXPECT_LE(took, static_cast<double>(sound.duration().count()) + 1000);
  std::this_thread::sleep_for(milliseconds(100));
  const auto heard = recording.finish();
  const double expected = czt_test::sounding_ms(sound.samples, sound.sample_rate);
  EXPECT_NEAR(czt_test::sounding_ms(heard, sound.sample_rate), expected, 60);
}

TEST_F(PlaybackTest, TheConnectionServesWordAfterWord) {
  const Waveform sound = word_sound("'pes");
  Playback playback;
  ASSERT_FALSE(playback.connect());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(playback.play(sound)) << i;
}

TEST_F(PlaybackTest, AStopEndsTheWordAtOnce) {
  const Waveform sound = word_sound(kLongPhrase);
  ASSERT_GT(sound.duration(), milliseconds(2500));
  czt_test::MonitorRecording recording(*server_, scratch_.file("stopped.raw"), sound.sample_rate);
  ASSERT_TRUE(recording.recording());
  Playback playback;
  std::stop_source stop;
  std::promise<void> started;
  auto played = std::async(std::launch::async, [&] {
    return playback.play(sound, stop.get_token(), [&started] { started.set_value(); });
  });
  ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  std::this_thread::sleep_for(milliseconds(500));
  const auto stop_time = Clock::now();
  stop.request_stop();
  ASSERT_EQ(played.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_LE(ms_since(stop_time), 150 * czt_test::kSanitizerSlowdown);
  EXPECT_FALSE(played.get());
  std::this_thread::sleep_for(milliseconds(300));
  // What the server still held was dropped: about the half second before the stop.
  const double heard = czt_test::sounding_ms(recording.finish(), sound.sample_rate);
  EXPECT_GT(heard, 300);
  EXPECT_LT(heard, 900);
}

TEST_F(PlaybackTest, AServerThatDiesMidWordEndsThePlay) {
  const Waveform sound = word_sound(kLongPhrase);
  Playback playback;
  std::promise<void> started;
  auto played = std::async(std::launch::async, [&] {
    return playback.play(sound, {}, [&started] { started.set_value(); });
  });
  ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  server_->kill_now();
  ASSERT_EQ(played.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  const auto failure = played.get();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, SpeechFailureKind::kPlayback);
  // A new server in its place: the next play connects again.
  server_ = std::make_unique<czt_test::PulseServer>(scratch_.file("pulse"));
  ASSERT_TRUE(server_->ready());
  EXPECT_FALSE(playback.play(word_sound("'pes")));
}

// Without a server the failure comes at once, with the client library's reason.
TEST(PlaybackWithoutServer, FailsAtOnce) {
  czt_test::ScratchFolder scratch;
  czt_test::use_sound_server("unix:" + scratch.file("no-server"));
  const Waveform sound = word_sound("'pes");
  Playback playback;
  const auto start = Clock::now();
  const auto failure = playback.play(sound);
  EXPECT_LE(ms_since(start), 200 * czt_test::kSanitizerSlowdown);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, SpeechFailureKind::kNoSoundOutput);
  EXPECT_FALSE(failure->detail.empty());
  const auto again = playback.connect();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->kind, SpeechFailureKind::kNoSoundOutput);
}

// A socket that takes connections and never answers, as a hung server does.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) {
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    listening_ = socket_ >= 0 &&
                 ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(socket_, 8) == 0;
  }
  ~SilentServer() {
    if (socket_ >= 0) ::close(socket_);
  }
  bool listening() const { return listening_; }

 private:
  int socket_ = -1;
  bool listening_ = false;
};

TEST(PlaybackWithoutServer, AServerThatDoesNotAnswerIsGivenUpInTime) {
  czt_test::ScratchFolder scratch;
  SilentServer silent(scratch.file("silent"));
  ASSERT_TRUE(silent.listening());
  PlaybackOptions options;
  options.server = "unix:" + scratch.file("silent");
  options.connect_time_limit = milliseconds(300);
  Playback playback(options);
  const auto start = Clock::now();
  const auto failure = playback.connect();
  const double took = ms_since(start);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, SpeechFailureKind::kNoSoundOutput);
  EXPECT_NE(failure->detail.find("300 ms"), std::string::npos) << failure->detail;
  EXPECT_GE(took, 290);
  EXPECT_LE(took, 300 + 200 * czt_test::kSanitizerSlowdown);
}

TEST(PlaybackWithoutServer, AStopEndsTheConnectionAttempt) {
  czt_test::ScratchFolder scratch;
  SilentServer silent(scratch.file("silent"));
  ASSERT_TRUE(silent.listening());
  PlaybackOptions options;
  options.server = "unix:" + scratch.file("silent");
  options.connect_time_limit = std::chrono::seconds(10);
  Playback playback(options);
  std::stop_source stop;
  auto connected =
      std::async(std::launch::async, [&] { return playback.connect(stop.get_token()); });
  std::this_thread::sleep_for(milliseconds(100));
  const auto stop_time = Clock::now();
  stop.request_stop();
  ASSERT_EQ(connected.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_LE(ms_since(stop_time), 100 * czt_test::kSanitizerSlowdown);
  EXPECT_TRUE(connected.get());
}

}  // namespace
}  // namespace speech
