// A file replaced whole or not at all, on every platform (the Windows suites run
// these too): the new bytes arrive whole, a replacement dropped or refused leaves
// the earlier file and no temporary file beside it. The folder's name is not ASCII.
#include "files/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace files {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("czt-replace-" + std::to_string(std::random_device{}())) /
              fs::path(u8"Jiří チェコ語");
    fs::create_directories(folder_);
    target_ = folder_ / fs::path(u8"anki čeština.txt");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_.parent_path(), ignored);
  }

  static std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The names in the folder: the target alone once any replacement has ended.
  std::vector<fs::path> names() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder_))
      out.push_back(entry.path().filename());
    return out;
  }

  fs::path folder_;
  fs::path target_;
};

struct WholeCase {
  const char* name;
  const char* earlier;  // the target's bytes before, or nothing: no target
  std::string bytes;
};

class ReplacesWhole : public ReplaceFileTest, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(ReplacesWhole, WithEveryByteAndNothingBeside) {
  if (GetParam().earlier) write(target_, GetParam().earlier);
  EXPECT_FALSE(replace_file(target_, GetParam().bytes));
  EXPECT_EQ(bytes_of(target_), GetParam().bytes);
  EXPECT_EQ(names(), std::vector<fs::path>{target_.filename()});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacesWhole,
    ::testing::Values(WholeCase{"NewFile", nullptr, "#separator:tab\nžena\tžena：単数\n"},
                      WholeCase{"LongerThanBefore", "short", std::string(3'000'000, 'x')},
                      WholeCase{"ShorterThanBefore", "a much longer earlier file", "new"},
                      WholeCase{"Empty", "earlier", ""},
                      WholeCase{"NulAndCrLf", "earlier", std::string("a\0b\r\nc", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceFileTest, WrittenInPiecesIsOneFile) {
  write(target_, "earlier");
  FileReplacement replacement(target_);
  ASSERT_FALSE(replacement.error());
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string piece = "potoka\tpotok：単数 ２格 " + std::to_string(i) + "\n";
    ASSERT_TRUE(replacement.write(piece));
    expected += piece;
  }
  EXPECT_EQ(bytes_of(target_), "earlier") << "the target changed before the commit";
  ASSERT_TRUE(replacement.commit());
  EXPECT_TRUE(replacement.commit()) << "a second commit is no new step";
  EXPECT_EQ(bytes_of(target_), expected);
  EXPECT_EQ(names(), std::vector<fs::path>{target_.filename()});
}

// Dropped before its commit (an export cancelled): the earlier file, nothing beside.
TEST_F(ReplaceFileTest, DroppedBeforeCommitLeavesTheEarlierFile) {
  write(target_, "earlier");
  {
    FileReplacement replacement(target_);
    ASSERT_TRUE(replacement.write(std::string(100'000, 'n')));
  }
  EXPECT_EQ(bytes_of(target_), "earlier");
  EXPECT_EQ(names(), std::vector<fs::path>{target_.filename()});
}

TEST_F(ReplaceFileTest, RefusedTargetsChangeNothing) {
  const fs::path missing_folder = folder_ / "missing" / "anki.txt";
  EXPECT_EQ(replace_file(missing_folder, "new"), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(fs::exists(missing_folder.parent_path()));

  const fs::path a_folder = folder_ / "a folder";
  fs::create_directory(a_folder);
  write(a_folder / "inside.txt", "kept");
  EXPECT_EQ(replace_file(a_folder, "new"), std::errc::is_a_directory);
  EXPECT_EQ(bytes_of(a_folder / "inside.txt"), "kept");
  EXPECT_EQ(names(), std::vector<fs::path>{a_folder.filename()});
}

}  // namespace
}  // namespace files
