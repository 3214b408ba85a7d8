// The window's picture, drawn with no display: the real command under SDL's
// offscreen driver and Mesa's software renderer.
#include "window/play.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace bistro {
namespace {

namespace fs = std::filesystem;

fs::path OutDir(const std::string& name) {
  fs::path dir = fs::path(BISTRO_TEST_OUT) / (name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs `bistro play ARGS` with no display and the data folder in `dir`.
// Mesa's drivers keep a few allocations until exit and unload before a
// sanitizer build looks for leaks, so the window's run leaves leak checks to
// the headless tests, which run the same game code.
int PlayCommand(const fs::path& dir, const std::string& args) {
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                        "ASAN_OPTIONS=detect_leaks=0 "
                        "XDG_DATA_HOME='" + dir.string() + "' '" + BISTRO_BINARY + "' play " + args +
                        " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  const unsigned char* at(int x, int y) const {
    return pixels.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  }
};

Picture Load(const fs::path& file) {
  Picture p;
  int channels = 0;
  p.pixels.reset(stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3));
  return p;
}

TEST(Play, TheDefaultSceneIsDrawnWithTheCookInTheMiddle) {
  fs::path dir = OutDir("render");
  fs::path shot = dir / "shot.png";
  ASSERT_EQ(PlayCommand(dir, "--frames 40 --size 640x360 --screenshot '" + shot.string() + "'"), 0)
      << "see " << (dir / "err.txt");
  Picture p = Load(shot);
  ASSERT_TRUE(p.pixels) << "no picture at " << shot;
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 360);

  // Not one flat colour: the floor, the sky, the stations and the cook.
  const unsigned char* first = p.at(0, 0);
  int differing = 0;
  for (int y = 0; y < p.height; y += 4)
    for (int x = 0; x < p.width; x += 4) {
      const unsigned char* c = p.at(x, y);
      if (std::abs(c[0] - first[0]) + std::abs(c[1] - first[1]) + std::abs(c[2] - first[2]) > 30) ++differing;
    }
  EXPECT_GT(differing, 150);

  // The cook's strong blue, shaded, in the middle fifth of the picture: the
  // camera follows it.
  int cook = 0;
  for (int y = p.height * 2 / 5; y < p.height * 3 / 5; ++y)
    for (int x = p.width * 2 / 5; x < p.width * 3 / 5; ++x) {
      const unsigned char* c = p.at(x, y);
      if (c[2] > 120 && c[2] > c[0] + 90 && c[2] > c[1] + 40) ++cook;
    }
  EXPECT_GT(cook, 50) << "the cook's colour is not near the centre of " << shot;

  // Closing the play quit the application: the cook's place is in the save,
  // which went to the data folder.
  EXPECT_TRUE(fs::exists(dir / "bistro" / "save.db"));
}

TEST(Play, BadInputIsRefusedBeforeAWindowOpens) {
  fs::path dir = OutDir("bad");
  struct Case {
    const char* what;
    std::string args;
  };
  const Case cases[] = {
      {"a scene that is not there", "no/such/scene.json --frames 1"},
      {"a picture without frames to take it of", "--screenshot x.png"},
      {"an unknown option", "--fullscreen"},
      {"a size that is no size", "--size 12 --frames 1"},
      {"figures from no frame", "--stats --stats-from soon --frames 1"},
      {"a screenshot into a folder", "--frames 1 --screenshot '" + dir.string() + "'"},
  };
  for (const Case& c : cases) EXPECT_EQ(PlayCommand(dir, c.args), 2) << c.what;
  EXPECT_FALSE(fs::exists(dir / "bistro" / "save.db")) << "bad input touched the save";
}

}  // namespace
}  // namespace bistro
