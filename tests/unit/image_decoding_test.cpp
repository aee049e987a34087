// Picture files decoded into surfaces, from a file and from memory: the
// colours that come out, and what hostile files do.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "image/image_surface.h"
#include "tests/support/picture_files.h"
#include "tests/unit/image_helpers.h"

namespace {

// Loads `bytes` into `surface` from memory, or from a file named `name`.
bool Load(ImageSurface& surface, const PictureBytes& bytes, const std::string& name, bool fromFile,
          const char** reason) {
  // The name plays no part here; the bytes go straight to the memory loader and nothing touches
  // the disk.
  if (!fromFile) return LoadSurfaceFromMemory(surface, bytes.data(), bytes.size(), reason);
  const std::string path = TempPicturePath(name);
  if (!WritePictureFile(path, bytes)) {
    // A bare false would look like a refused load, which LoadIntoAHeldSurfaceChangesNothing
    // expects, so the failed write is recorded as a test failure of its own.
    ADD_FAILURE() << "cannot write " << path;
    return false;
  }
  // The result is kept so that the temporary file can be removed whether or not the load
  // succeeded.
  const bool loaded = LoadSurfaceFromFile(surface, path.c_str(), reason);
  std::remove(path.c_str());
  return loaded;
}

// Reads left to right from the top row down, the same order as PalettedPicture's indices, so the
// result compares directly with Colours(). ReadPixel hides the row padding and the bottom-up
// store. A surface of size 0 x 0 gives an empty list.
std::vector<std::uint32_t> Pixels(const ImageSurface& surface) {
  std::vector<std::uint32_t> pixels;
  for (std::int32_t y = 0; y < surface.height; ++y) {
    for (std::int32_t x = 0; x < surface.width; ++x) pixels.push_back(ReadPixel(surface, x, y));
  }
  return pixels;
}

// Looks each index up in the palette to get the expected 0x00BBGGRR values: the first index of
// kSmall is 5, so its first colour is 0x00123456. Indices are not checked, so each must lie inside
// the palette.
std::vector<std::uint32_t> Colours(const PalettedPicture& picture) {
  std::vector<std::uint32_t> colours;
  for (std::uint8_t index : picture.indices) colours.push_back(picture.palette[index]);
  return colours;
}

// Index 0 is not black and the entries are in no order, so a decoder that
// handed out indices or greys instead of colours would show.
const PalettedPicture kSmall = {
    3, 2, {0x00C08040, 0x000004FF, 0x00FF1900, 0x00FFFFFF, 0x00000000, 0x00123456}, {5, 1, 0, 3, 4, 2}};

// 256 colours over more pixels than one GIF code table holds.
PalettedPicture ManyColours() {
  PalettedPicture picture{17, 16, {}, {}};
  // The low byte is i itself, which keeps all 256 colours distinct. For i = 2 the bytes are 0x0E,
  // 0xFD and 0x02, giving 0x000EFD02.
  for (std::uint32_t i = 0; i < 256; ++i) picture.palette.push_back(i | (255 - i) << 8 | ((i * 7) & 255) << 16);
  // 5 and 256 share no factor, so the first 256 of the 272 pixels use every index once and the
  // last 16 start over at index 0. Pixel 52 wraps: 260 % 256 = 4.
  for (std::int32_t i = 0; i < 17 * 16; ++i) picture.indices.push_back(static_cast<std::uint8_t>((i * 5) % 256));
  return picture;
}

const PalettedPicture kOnePixel = {1, 1, {0x00C08040}, {0}};

struct DecodeCase {
  std::string name;
  PictureBytes bytes;
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint32_t> pixels;  // top row first
};

std::vector<DecodeCase> DecodeCases() {
  const PalettedPicture many = ManyColours();
  const std::vector<std::uint8_t> levels = {0, 1, 127, 128, 254, 255};
  std::vector<std::uint32_t> greys;
  // The multiplication repeats the level in all three channels: 127 becomes 0x007F7F7F.
  for (std::uint8_t level : levels) greys.push_back(level * 0x010101u);
  return {
      {"paletted.png", PalettedPng(kSmall), 3, 2, Colours(kSmall)},
      {"paletted.bmp", PalettedBmp(kSmall), 3, 2, Colours(kSmall)},
      {"paletted.gif", PalettedGif(kSmall, -1), 3, 2, Colours(kSmall)},
      {"many.png", PalettedPng(many), 17, 16, Colours(many)},
      {"many.bmp", PalettedBmp(many), 17, 16, Colours(many)},
      {"many.gif", PalettedGif(many, -1), 17, 16, Colours(many)},
      {"grey.png", GreyPng(3, 2, levels), 3, 2, greys},
      {"one.png", PalettedPng(kOnePixel), 1, 1, {0x00C08040}},
      {"one.bmp", PalettedBmp(kOnePixel), 1, 1, {0x00C08040}},
      {"one.gif", PalettedGif(kOnePixel, -1), 1, 1, {0x00C08040}},
  };
}

TEST(ImageDecoding, PicturesKeepTheirExactColours) {
  for (const DecodeCase& c : DecodeCases()) {
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (fromFile ? " from a file" : " from memory"));
      // Each load needs a new, empty surface, because loading into one that already holds a bitmap
      // is refused.
      OwnedSurface owned;
      const char* reason = nullptr;
      ASSERT_TRUE(Load(owned.surface, c.bytes, c.name, fromFile, &reason)) << (reason ? reason : "");
      EXPECT_EQ(owned.surface.width, c.width);
      EXPECT_EQ(owned.surface.height, c.height);
      // Comparing whole vectors also catches a wrong number of pixels, and exact equality leaves
      // no room for rounding in a colour conversion.
      EXPECT_EQ(Pixels(owned.surface), c.pixels);
    }
  }
}

// A transparent pixel counts with the colour stored under its index, on
// both decoders.
TEST(ImageDecoding, TransparentGifPixel) {
  constexpr std::uint32_t kTransparentPixel = 0x00C08040;
  const PalettedPicture picture = {3, 1, {0x000004FF, 0x00C08040, 0x00FFFFFF}, {0, 1, 2}};
  // The second argument is the transparent index, here the middle pixel's; the other tests pass -1
  // for a picture without one.
  const PictureBytes gif = PalettedGif(picture, 1);
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "from memory");
    OwnedSurface owned;
    ASSERT_TRUE(Load(owned.surface, gif, "transparent.gif", fromFile, nullptr));
    EXPECT_EQ(Pixels(owned.surface), (std::vector<std::uint32_t>{0x000004FF, kTransparentPixel, 0x00FFFFFF}));
  }
}

// Works on its own copy, so the caller's whole picture can be cut again at another length. The
// size must not exceed the original, since resize would then append zero bytes.
PictureBytes Truncated(PictureBytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// A decoder may read what is there of a truncated file: then the picture
// has the header's size, 20 x 20, and the row that is all there is red.
struct HostileCase {
  std::string name;
  PictureBytes bytes;
  std::int32_t wholeRow;  // -1: nothing may load
};

// The PNG cuts fall on format boundaries: 8 bytes are the signature alone, and 33 add the complete
// 25-byte IHDR chunk but no pixel data. The halved files do keep some pixel data, so they name a
// row that must be right if the decoder accepts them.
std::vector<HostileCase> HostileCases() {
  // Every pixel has index 1, red, while index 0 is white. A row left at index 0 or at zeroed
  // memory therefore cannot pass for a decoded one.
  PalettedPicture square{20, 20, {0x00FFFFFF, 0x000004FF}, std::vector<std::uint8_t>(400, 1)};
  const PictureBytes png = PalettedPng(square);
  const PictureBytes bmp = PalettedBmp(square);
  const PictureBytes gif = PalettedGif(square, -1);
  PictureBytes hugeBmp = bmp;
  // The pixel data stays that of a 20 x 20 picture. At three bytes a pixel, 60000 x 60000 would
  // need 10.8 billion bytes, more than 32 bits can count.
  ClaimBmpSize(hugeBmp, 60000, 60000);
  PictureBytes hugePng = png;
  // 46341 is the smallest side whose square, 2147488281, exceeds the largest signed 32-bit value.
  ClaimPngSize(hugePng, 46341, 46341);
  const std::string text = "This is a text file, not a picture.\n";
  return {
      {"empty.png", {}, -1},
      {"text.png", PictureBytes(text.begin(), text.end()), -1},
      {"signature.png", Truncated(png, 8), -1},
      {"header-only.png", Truncated(png, 33), -1},
      {"truncated.png", Truncated(png, png.size() / 2), 0},
      {"truncated.bmp", Truncated(bmp, bmp.size() / 2), 19},  // stored bottom-up
      {"truncated.gif", Truncated(gif, gif.size() / 2), 0},
      {"huge.bmp", hugeBmp, -1},
      {"huge.png", hugePng, -1},
  };
}

TEST(ImageDecoding, HostileFilesLoadWhatIsReadOrLeaveTheSurfaceEmpty) {
  for (const HostileCase& c : HostileCases()) {
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (fromFile ? " from a file" : " from memory"));
      OwnedSurface owned;
      const char* reason = nullptr;
      const bool loaded = Load(owned.surface, c.bytes, c.name, fromFile, &reason);
      // Either outcome is accepted for a truncated file, but it must be complete: a full-sized
      // bitmap, or an empty surface together with a reason.
      if (loaded) {
        // Stops here for the cases marked -1, where any successful load is an error and there is
        // no row to compare.
        ASSERT_GE(c.wholeRow, 0);
        EXPECT_TRUE(HoldsBitmap(owned.surface));
        ASSERT_EQ(owned.surface.width, 20);
        ASSERT_EQ(owned.surface.height, 20);
        // The other rows are left unchecked, since their contents depend on how the decoder fills
        // what it could not read.
        for (std::int32_t x = 0; x < 20; ++x) EXPECT_EQ(ReadPixel(owned.surface, x, c.wholeRow), 0x000004FFu) << x;
      } else {
        EXPECT_FALSE(HoldsBitmap(owned.surface));
        EXPECT_EQ(owned.surface.width, 0);
        EXPECT_EQ(owned.surface.height, 0);
        EXPECT_EQ(owned.surface.platform, nullptr);
        ASSERT_NE(reason, nullptr);
        EXPECT_NE(std::string(reason), "");
      }
    }
  }
}

TEST(ImageDecoding, MissingFileFails) {
  OwnedSurface owned;
  const char* reason = nullptr;
  EXPECT_FALSE(LoadSurfaceFromFile(owned.surface, TempPicturePath("no-such-file.png").c_str(), &reason));
  EXPECT_FALSE(HoldsBitmap(owned.surface));
  EXPECT_NE(reason, nullptr);
}

TEST(ImageDecoding, LoadIntoAHeldSurfaceChangesNothing) {
  const PictureBytes png = PalettedPng(kSmall);
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "from memory");
    OwnedSurface owned;
    ASSERT_TRUE(CreateSurface(owned.surface, 4, 4));
    FillSurface(owned.surface, 0x00010203);
    const std::vector<unsigned char> before = StoredBytes(owned.surface);
    // The picture itself is valid, so the refusal comes from the held surface alone. The null
    // reason also shows that a failing load can be asked for without one.
    EXPECT_FALSE(Load(owned.surface, png, "held.png", fromFile, nullptr));
    EXPECT_EQ(owned.surface.width, 4);
    EXPECT_EQ(owned.surface.height, 4);
    // The stored bytes include padding, so even a partial write before the refusal would show.
    EXPECT_EQ(StoredBytes(owned.surface), before);
  }
}

}  // namespace
