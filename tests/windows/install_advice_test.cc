// The start-up error's advice on Windows: the libraries ship in the zip, so the
// learner is told to unpack it again, never given a Linux command.
#include "app/install_advice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(InstallAdvice, TellsToUnpackTheZipAgain) {
  const std::string advice(install_advice());
  EXPECT_THAT(advice, HasSubstr("zip"));
  EXPECT_THAT(advice, HasSubstr("czech-tables.exe"));
  EXPECT_THAT(advice, Not(HasSubstr("apt-get")));
  EXPECT_THAT(advice, Not(HasSubstr("sudo")));
}

}  // namespace
}  // namespace app
