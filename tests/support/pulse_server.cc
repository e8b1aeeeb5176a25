#include "pulse_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "test_helpers.h"

extern char** environ;

namespace czt_test {
namespace {

using Clock = std::chrono::steady_clock;

// Starts `argv` with exactly `env`; standard output into `out` ("" for the log
// file given as `log`, or /dev/null).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& out, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, log.empty() ? "/dev/null" : log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> vars;
  for (const auto& e : env) vars.push_back(const_cast<char*>(e.c_str()));
  vars.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), vars.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Ends `pid` with `signal` and waits for it (SIGKILL after 5 s).
void end_process(pid_t pid, int signal) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// pactl's answer to `command` from the server at `address`.
std::string pactl(const std::string& address, const std::string& command) {
  return command_output("PULSE_SERVER='" + address + "' " CZT_PACTL " " + command + " 2>/dev/null");
}

// How far ahead the null sink has rendered, in microseconds; -1 when unknown.
long sink_latency_us(const std::string& address) {
  const std::string sinks = pactl(address, "list sinks");
  const auto at = sinks.find("Latency: ");
  if (at == std::string::npos) return -1;
  return std::strtol(sinks.c_str() + at + 9, nullptr, 10);
}

template <typename Done>
bool wait_until(Done done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace

PulseServer::PulseServer(const std::string& folder)
    : folder_(folder), address_("unix:" + folder + "/native") {
  for (const char* sub : {"/home", "/runtime", "/state"}) {
    std::filesystem::create_directories(folder + sub);
  }
  std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
  const std::vector<std::string> env = {
      "HOME=" + folder + "/home", "XDG_RUNTIME_DIR=" + folder + "/runtime",
      "PULSE_RUNTIME_PATH=" + folder + "/runtime", "PULSE_STATE_PATH=" + folder + "/state",
      // No session bus: the server would try to start one (or reach the desktop's).
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder + "/no-bus", "PATH=/usr/bin:/bin"};
  pid_ = spawn({CZT_PULSEAUDIO, "-n", "--daemonize=no", "--system=no", "--exit-idle-time=-1",
                "--use-pid-file=no", "--log-target=stderr", "--log-level=warning", "-L",
                "module-null-sink sink_name=null", "-L",
                "module-native-protocol-unix auth-anonymous=1 socket=" + folder + "/native"},
               env, "", folder + "/server.log");
  ready_ = pid_ > 0 && wait_until([this] { return !pactl(address_, "info").empty(); },
                                  std::chrono::seconds(10));
  if (!ready_) return;
  // Left alone, the null sink renders two-second blocks ahead and a new stream is
  // heard only after them, up to two seconds late. A silent stream at a low latency
  // keeps it in small blocks, so that a stream starts at once, as on a sound card's
  // sink; suspending and resuming the sink drops the blocks rendered before.
  keep_awake_ =
      spawn({CZT_PACAT, "--playback", "--raw", "--latency-msec=10", "/dev/zero"},
            {"PULSE_SERVER=" + address_, "HOME=/nonexistent", "PATH=/usr/bin:/bin"}, "", "");
  ready_ = keep_awake_ > 0 &&
           wait_until([this] { return !pactl(address_, "list short sink-inputs").empty(); },
                      std::chrono::seconds(10));
  if (!ready_) return;
  pactl(address_, "suspend-sink null 1");
  pactl(address_, "suspend-sink null 0");
  ready_ = wait_until(
      [this] {
        const long latency = sink_latency_us(address_);
        return latency >= 0 && latency < 50000;
      },
      std::chrono::seconds(10));
}

PulseServer::~PulseServer() {
  end_process(keep_awake_, SIGTERM);
  end_process(pid_, SIGTERM);
}

void PulseServer::kill_now() {
  end_process(pid_, SIGKILL);
  end_process(keep_awake_, SIGTERM);
  pid_ = -1;
  keep_awake_ = -1;
  ready_ = false;
}

std::string PulseServer::log() const { return read_file(folder_ + "/server.log"); }

MonitorRecording::MonitorRecording(const PulseServer& server, const std::string& file, int rate)
    : file_(file) {
  const std::vector<std::string> env = {"PULSE_SERVER=" + server.address(), "HOME=/nonexistent",
                                        "PATH=/usr/bin:/bin"};
  pid_ = spawn({CZT_PAREC, "--device=null.monitor", "--format=s16le", "--channels=1",
                "--rate=" + std::to_string(rate), "--raw", "--latency-msec=10"},
               env, file, "");
  recording_ =
      pid_ > 0 &&
      wait_until(
          [&server] { return !pactl(server.address(), "list short source-outputs").empty(); },
          std::chrono::seconds(10));
}

MonitorRecording::~MonitorRecording() { end_process(pid_, SIGTERM); }

std::vector<std::int16_t> MonitorRecording::finish() {
  end_process(pid_, SIGTERM);
  pid_ = -1;
  const std::string bytes = read_file(file_);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return samples;
}

double sounding_ms(const std::vector<std::int16_t>& samples, int rate, int threshold) {
  size_t first = samples.size();
  size_t last = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > threshold) {
      if (first == samples.size()) first = i;
      last = i;
    }
  }
  if (first == samples.size() || rate <= 0) return 0;
  return static_cast<double>(last - first + 1) * 1000.0 / rate;
}

void use_sound_server(const std::string& address) { setenv("PULSE_SERVER", address.c_str(), 1); }

}  // namespace czt_test
