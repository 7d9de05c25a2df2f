// Pictures decoded later: while the cache decodes later, a PNG asked for is a clear texture of its
// size at once and gets its pixels from decodeNext, one picture a call, in the order asked.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/autorelease_pool.h"
#include "engine/file_utils.h"
#include "engine/texture_cache.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::Texture;
using engine::TextureCache;

bool clear(const Texture* texture) {
  return std::all_of(texture->pixels().begin(), texture->pixels().end(), [](std::uint8_t v) { return v == 0; });
}

class TextureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("lumigrid-texture-cache-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    for (const char* name : {"atlas.png", "other.png"}) {
      fs::copy_file(fs::path(LUMIGRID_TEST_FIXTURES_DIR) / "leveldoc" / name, folder_ / name);
    }
    saved_ = files()->getSearchPaths();
    files()->setSearchPaths({folder_.string()});
    cache()->removeAllTextures();
  }
  void TearDown() override {
    cache()->setDecodeLater(false);
    cache()->removeAllTextures();
    files()->setSearchPaths(saved_);
    files()->purgeCachedEntries();
    fs::remove_all(folder_);
  }
  static engine::FileUtils* files() { return engine::FileUtils::sharedFileUtils(); }
  static TextureCache* cache() { return TextureCache::sharedTextureCache(); }

  // The pixels of `name` decoded at once, as without decoding later.
  static std::vector<std::uint8_t> decodedAtOnce(const std::string& name) {
    cache()->setDecodeLater(false);
    engine::RefPtr<Texture> texture = cache()->addImage(name);
    std::vector<std::uint8_t> pixels = texture->pixels();
    cache()->removeTexture(texture.get());
    cache()->setDecodeLater(true);
    return pixels;
  }

  fs::path folder_;
  std::vector<std::string> saved_;
  LogCapture log;
};

TEST_F(TextureCacheTest, PicturesAskedForAreClearAtTheirSizeUntilDecodedOneACallInTheirOrder) {
  const std::vector<std::uint8_t> atlasPixels = decodedAtOnce("atlas.png");
  const std::vector<std::uint8_t> otherPixels = decodedAtOnce("other.png");
  Texture* atlas = cache()->addImage("atlas.png");
  Texture* other = cache()->addImage("other.png");
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(atlas->pixelsWide(), 64);
  EXPECT_EQ(atlas->pixelsHigh(), 32);
  EXPECT_EQ(other->pixelsWide(), 16);
  EXPECT_TRUE(clear(atlas) && clear(other));
  EXPECT_EQ(cache()->addImage("atlas.png"), atlas);  // asked again: the same picture, queued once
  EXPECT_EQ(cache()->waitingToDecode(), 2u);
  const unsigned version = atlas->version();
  const std::size_t pooled = engine::AutoreleasePool::current().size();

  ASSERT_TRUE(cache()->decodeNext());
  EXPECT_EQ(atlas->pixels(), atlasPixels);
  // The decoded copy is gone at once: a start runs no frame that would free it.
  EXPECT_EQ(engine::AutoreleasePool::current().size(), pooled);
  EXPECT_NE(atlas->version(), version);  // backends upload it again
  EXPECT_TRUE(clear(other));
  ASSERT_TRUE(cache()->decodeNext());
  EXPECT_EQ(other->pixels(), otherPixels);
  EXPECT_FALSE(cache()->decodeNext());
  EXPECT_EQ(cache()->addImage("other.png"), other);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(TextureCacheTest, OtherFilesDecodeAtOnceAndBadOrForgottenPicturesCostNothingLater) {
  cache()->setDecodeLater(true);
  // A picture in another format: its size is not in its first bytes, so it is decoded when asked.
  SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(bmp, nullptr, SDL_MapRGBA(bmp->format, 200, 10, 10, 255));
  ASSERT_EQ(SDL_SaveBMP(bmp, (folder_ / "red.bmp").c_str()), 0);
  SDL_FreeSurface(bmp);
  const Texture* red = cache()->addImage("red.bmp");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->pixels()[0], 200);
  EXPECT_EQ(cache()->waitingToDecode(), 0u);

  // A PNG whose header is whole but whose data is not stays clear, logged, and the game goes on.
  std::ifstream in(folder_ / "atlas.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(folder_ / "cut.png", std::ios::binary) << bytes.substr(0, 40);
  files()->purgeCachedEntries();
  const Texture* cut = cache()->addImage("cut.png");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->pixelsWide(), 64);
  EXPECT_TRUE(cache()->decodeNext());
  EXPECT_TRUE(clear(cut));
  EXPECT_TRUE(log.containsText("cut.png")) << (log.lines.empty() ? "" : log.lines.front());

  // A header with a size no texture may have makes no stand-in: the picture is decoded, and
  // refused, at once.
  // (A stand-in of that size would be gigabytes of memory.)
  const auto side = static_cast<std::uint32_t>(Texture::maxSide()) + 1;
  std::string huge = bytes.substr(0, 40);
  for (int at : {16, 20}) {
    const std::uint32_t value = at == 16 ? side : 1u << 20;
    for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<char>(value >> (24 - 8 * i));
  }
  std::ofstream(folder_ / "huge.png", std::ios::binary) << huge;
  files()->purgeCachedEntries();
  EXPECT_EQ(cache()->addImage("huge.png"), nullptr);
  EXPECT_EQ(cache()->waitingToDecode(), 0u);

  // A stand-in the cache lets go of while something still shows it is decoded all the same; the
  // picture asked for again is a stand-in of its own.
  engine::RefPtr<Texture> shown = cache()->addImage("atlas.png");
  cache()->removeTexture(shown.get());
  Texture* again = cache()->addImage("atlas.png");
  EXPECT_NE(again, shown.get());
  EXPECT_TRUE(cache()->decodeNext());
  EXPECT_TRUE(cache()->decodeNext());
  EXPECT_FALSE(clear(shown.get()));
  EXPECT_FALSE(clear(again));

  // A picture nothing uses any more when its turn comes is let go undecoded.
  cache()->addImage("other.png");
  engine::AutoreleasePool::current().clear();  // the frame is over
  cache()->removeUnusedTextures();
  EXPECT_FALSE(cache()->decodeNext());
  EXPECT_EQ(cache()->textureForKey(files()->fullPathForFilename("other.png")), nullptr);
}

}  // namespace
