#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "cli/safe_file.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What an interrupt's handler removes: the files still being written, open
// or closed, and never a map already renamed into place.
TEST(CliSafeFile, RemoveTemporaryFilesTakesOnlyFilesNotRenamed) {
  // Other checkouts may run this test at the same time.
  const fs::path folder = fs::temp_directory_path() / ("vellumox-safe-file-" + std::to_string(std::random_device{}()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string reason;
  TemporaryFile kept, closed, open;
  ASSERT_TRUE(CreateTemporaryFile((folder / "kept.png").string(), &kept, &reason)) << reason;
  ASSERT_TRUE(WriteTemporaryFile(kept, "new", 3, &reason)) << reason;
  ASSERT_TRUE(CloseTemporaryFile(kept, &reason)) << reason;
  ASSERT_TRUE(ReplaceTarget(kept, &reason)) << reason;
  ASSERT_TRUE(CreateTemporaryFile((folder / "closed.png").string(), &closed, &reason)) << reason;
  ASSERT_TRUE(WriteTemporaryFile(closed, "part", 4, &reason)) << reason;
  ASSERT_TRUE(CloseTemporaryFile(closed, &reason)) << reason;
  ASSERT_TRUE(CreateTemporaryFile((folder / "open.png").string(), &open, &reason)) << reason;
  ASSERT_TRUE(WriteTemporaryFile(open, "part", 4, &reason)) << reason;
  EXPECT_EQ(Names(folder).size(), 3u);

  RemoveTemporaryFiles();
  DiscardTemporaryFile(open);  // closes it; the name is gone already
  EXPECT_EQ(Names(folder), std::set<std::string>{"kept.png"});
  EXPECT_EQ(Bytes(folder / "kept.png"), "new");
  // Removed is removed: it can no longer replace its target.
  EXPECT_FALSE(ReplaceTarget(closed, &reason));
  EXPECT_FALSE(fs::exists(folder / "closed.png"));
  fs::remove_all(folder);
}

}  // namespace
