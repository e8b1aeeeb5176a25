// The clock the search for the words meant is bounded by: the processor time of
// the program, which waiting (a busy machine, a sleep) does not advance.
#include "suggest/processor_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace suggest {
namespace {

using namespace std::chrono_literals;

TEST(ProcessorTime, StandsStillWhileTheProgramSleeps) {
  const auto before = processor_time();
  std::this_thread::sleep_for(300ms);
  EXPECT_LT(processor_time() - before, 100ms);
}

TEST(ProcessorTime, RunsWhileTheProgramWorks) {
  const auto before = processor_time();
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  volatile unsigned long long sum = 0;
  while (processor_time() - before < 50ms && std::chrono::steady_clock::now() < give_up)
    sum = sum + 1;
  EXPECT_GE(processor_time() - before, 50ms);
}

}  // namespace
}  // namespace suggest
