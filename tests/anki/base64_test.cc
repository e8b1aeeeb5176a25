#include "anki/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace anki {
namespace {

// RFC 4648's test vectors, and bytes of every value.
TEST(Base64, EncodesAsTheRfcHasIt) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  EXPECT_EQ(base64("foob"), "Zm9vYg==");
  EXPECT_EQ(base64("fooba"), "Zm9vYmE=");
  EXPECT_EQ(base64("foobar"), "Zm9vYmFy");
  EXPECT_EQ(base64(std::string("\0\xff\xfe", 3)), "AP/+");
  EXPECT_EQ(base64(std::string("RIFF\0\0\0\0", 8)), "UklGRgAAAAA=");
}

}  // namespace
}  // namespace anki
