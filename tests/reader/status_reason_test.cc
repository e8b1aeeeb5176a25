#include "reader/status_reason.h"

#include <gtest/gtest.h>

namespace reader {
namespace {

TEST(StandardReason, RegisteredCodesHaveTheirPhraseOthersNone) {
  struct Case {
    long status;
    const char* reason;
  };
  for (const Case& c :
       {Case{400, "Bad Request"}, Case{404, "Not Found"}, Case{413, "Content Too Large"},
        Case{429, "Too Many Requests"}, Case{451, "Unavailable For Legal Reasons"},
        Case{500, "Internal Server Error"}, Case{503, "Service Unavailable"},
        Case{511, "Network Authentication Required"}, Case{100, "Continue"}, Case{302, "Found"},
        Case{418, ""}, Case{306, ""}, Case{499, ""}, Case{509, ""}, Case{599, ""}, Case{0, ""},
        Case{-1, ""}, Case{1000, ""}}) {
    EXPECT_EQ(standard_reason(c.status), c.reason) << c.status;
  }
}

}  // namespace
}  // namespace reader
