#include "speech/speaker.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pulse_server.h"
#include "scratch_folder.h"
#include "test_helpers.h"

namespace speech {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr const char* kWord = "t'exn^ika";
constexpr const char* kLongPhrase = "'ne:po,R^ijatelski: 'ne:po,R^ijatelski: 'ne:po,R^ijatelski:";
constexpr int kRate = 22050;

// What the window sees: polls until the word is no longer on its way (as its timer
// would), keeping the failure given.
struct Outcome {
  bool ended = false;
  std::optional<SpeechFailure> failure;
};

Outcome wait_until_idle(Speaker& speaker, milliseconds limit) {
  Outcome outcome;
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    Speaker::Progress progress = speaker.poll();
    if (progress.failure) outcome.failure = progress.failure;
    if (!progress.busy) {
      outcome.ended = true;
      return outcome;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  return outcome;
}

// Counts the speaker's events, from its worker thread.
struct EventCount {
  std::atomic<int> started{0};
  std::atomic<int> failed{0};

  SpeakerEvents events() {
    return {[this] { ++started; }, [this](const SpeechFailure&) { ++failed; }};
  }
  bool wait_for_start(int count, milliseconds limit) const {
    const auto deadline = Clock::now() + limit;
    while (started < count) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
  }
};

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    server_ = std::make_unique<czt_test::PulseServer>(scratch_.file("pulse"));
    ASSERT_TRUE(server_->ready()) << server_->log();
    czt_test::use_sound_server(server_->address());
    recording_ =
        std::make_unique<czt_test::MonitorRecording>(*server_, scratch_.file("heard.raw"), kRate);
    ASSERT_TRUE(recording_->recording());
  }

  double heard_ms() {
    std::this_thread::sleep_for(milliseconds(200));  // the monitor's latency
    return czt_test::sounding_ms(recording_->finish(), kRate);
  }

  czt_test::ScratchFolder scratch_;
  std::unique_ptr<czt_test::PulseServer> server_;
  std::unique_ptr<czt_test::MonitorRecording> recording_;
  EventCount count_;
};

TEST_F(SpeakerTest, SaysAWordWithoutHoldingTheCaller) {
  Speaker speaker({}, count_.events());
  EXPECT_FALSE(speaker.busy());
  const auto start = Clock::now();
  speaker.speak(kWord);  // the first use: the engine and the connection start now
  EXPECT_LE(ms_since(start), 20 * czt_test::kSanitizerSlowdown);
  EXPECT_TRUE(speaker.busy());
  const Outcome outcome = wait_until_idle(speaker, milliseconds(5000));
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.failure) << outcome.failure->detail;
  EXPECT_EQ(count_.started, 1);
  EXPECT_EQ(count_.failed, 0);
  const Synthesis synthesis = Synthesizer().synthesize_phonemes(kWord);
  EXPECT_NEAR(heard_ms(), czt_test::sounding_ms(synthesis.sound.samples, kRate), 60);
}

TEST_F(SpeakerTest, TellsWhatReachesTheEngine) {
  std::mutex mutex;
  std::vector<std::string> inputs;
  SpeakerEvents events = count_.events();
  events.synthesizing = [&](const std::string& input) {
    std::lock_guard<std::mutex> lock(mutex);
    inputs.push_back(input);
  };
  Speaker speaker({}, events);
  speaker.speak(kWord);
  ASSERT_TRUE(wait_until_idle(speaker, milliseconds(5000)).ended);
  speaker.speak_letters("Hrad 12!");
  ASSERT_TRUE(wait_until_idle(speaker, milliseconds(5000)).ended);
  speaker.speak("a]] ahoj [[a");  // refused before the engine
  ASSERT_TRUE(wait_until_idle(speaker, milliseconds(5000)).ended);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(inputs, (std::vector<std::string>{kWord, "hrad"}));
}

TEST_F(SpeakerTest, SaysTheLettersOfAWord) {
  Speaker speaker({}, count_.events());
  speaker.speak_letters("Hrad!");
  const Outcome outcome = wait_until_idle(speaker, milliseconds(5000));
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.failure);
  EXPECT_GT(heard_ms(), 200);
}

TEST_F(SpeakerTest, ANewWordStopsTheOneBeingSaid) {
  Speaker speaker({}, count_.events());
  speaker.speak(kLongPhrase);
  ASSERT_TRUE(count_.wait_for_start(1, milliseconds(5000)));
  std::this_thread::sleep_for(milliseconds(300));
  speaker.speak("'pes");
  const Outcome outcome = wait_until_idle(speaker, milliseconds(5000));
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.failure);
  EXPECT_EQ(count_.started, 2);
  // The phrase alone lasts over three seconds; its start and the short word, less
  // than half of that.
  const double heard = heard_ms();
  EXPECT_GT(heard, 500);
  EXPECT_LT(heard, 1500);
}

TEST_F(SpeakerTest, PressesInQuickSuccessionDoNotPileUp) {
  Speaker speaker({}, count_.events());
  for (int i = 0; i < 10; ++i) speaker.speak(i % 2 ? kWord : "'pes");
  const Outcome outcome = wait_until_idle(speaker, milliseconds(5000));
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.failure);
  // The first may have started before the others came; the last is said.
  EXPECT_GE(count_.started, 1);
  EXPECT_LE(count_.started, 2);
}

TEST_F(SpeakerTest, StopEndsTheWordAtOnce) {
  Speaker speaker({}, count_.events());
  speaker.speak(kLongPhrase);
  ASSERT_TRUE(count_.wait_for_start(1, milliseconds(5000)));
  const auto start = Clock::now();
  speaker.stop();
  const Outcome outcome = wait_until_idle(speaker, milliseconds(1000));
  ASSERT_TRUE(outcome.ended);
  EXPECT_LE(ms_since(start), 150 * czt_test::kSanitizerSlowdown);
  EXPECT_FALSE(outcome.failure);  // a stop is no failure
  EXPECT_LT(heard_ms(), 1000);
}

TEST_F(SpeakerTest, DestructionWhileSpeakingEndsCleanly) {
  auto speaker = std::make_unique<Speaker>(SpeakerOptions{}, count_.events());
  speaker->speak(kLongPhrase);
  ASSERT_TRUE(count_.wait_for_start(1, milliseconds(5000)));
  const auto start = Clock::now();
  speaker.reset();
  EXPECT_LE(ms_since(start), 150 * czt_test::kSanitizerSlowdown);
  EXPECT_LT(heard_ms(), 1000);
}

TEST_F(SpeakerTest, DestructionRightAfterASpeakEndsCleanly) {
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    {
      Speaker speaker;
      speaker.speak(kWord);
    }
    EXPECT_LE(ms_since(start), 500 * czt_test::kSanitizerSlowdown) << i;
  }
  EXPECT_EQ(count_.failed, 0);
}

TEST_F(SpeakerTest, RefusedInputIsReportedAndNothingIsSaid) {
  Speaker speaker({}, count_.events());
  speaker.speak("a]] ahoj [[a");
  Outcome outcome = wait_until_idle(speaker, milliseconds(2000));
  ASSERT_TRUE(outcome.ended);
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->kind, SpeechFailureKind::kNothingToSpeak);
  speaker.speak_letters("123 ?!");
  outcome = wait_until_idle(speaker, milliseconds(2000));
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->kind, SpeechFailureKind::kNothingToSpeak);
  EXPECT_EQ(count_.started, 0);
  EXPECT_EQ(count_.failed, 2);
  EXPECT_EQ(heard_ms(), 0);
}

TEST(SpeakerWithoutServer, ReportsTheFailureQuickly) {
  czt_test::ScratchFolder scratch;
  czt_test::use_sound_server("unix:" + scratch.file("no-server"));
  EventCount count;
  Speaker speaker({}, count.events());
  const auto start = Clock::now();
  speaker.speak(kWord);
  const Outcome outcome = wait_until_idle(speaker, milliseconds(2000));
  ASSERT_TRUE(outcome.ended);
  EXPECT_LE(ms_since(start), 300 * czt_test::kSanitizerSlowdown);
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->kind, SpeechFailureKind::kNoSoundOutput);
  EXPECT_EQ(count.failed, 1);
  EXPECT_FALSE(speaker.poll().failure) << "a failure is given once";
  // Each press tries again, and fails as quickly.
  speaker.speak(kWord);
  EXPECT_TRUE(wait_until_idle(speaker, milliseconds(2000)).failure);
}

TEST(SpeakerWithoutServer, DestructionWhileConnectingEndsCleanly) {
  czt_test::ScratchFolder scratch;
  // A socket that takes the connection and never answers.
  const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  scratch.file("silent").copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(silent, 8), 0);
  SpeakerOptions options;
  options.playback.server = "unix:" + scratch.file("silent");
  options.playback.connect_time_limit = std::chrono::seconds(10);
  auto speaker = std::make_unique<Speaker>(options);
  speaker->speak(kWord);
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_TRUE(speaker->busy());
  const auto start = Clock::now();
  speaker.reset();
  EXPECT_LE(ms_since(start), 150 * czt_test::kSanitizerSlowdown);
  ::close(silent);
}

}  // namespace
}  // namespace speech
