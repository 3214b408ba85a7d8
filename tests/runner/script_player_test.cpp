#include "runner/script_player.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "runner/walk_fixture.h"

namespace bistro {
namespace {

using testing::WalkScene;

struct Played {
  std::string err;
  bool failed = false;
  long long finished = -1;                       // the frame the script was over at
  std::vector<std::pair<int, long long>> marks;  // each "mark" stored, and the frame it was stored before
  std::vector<double> markSeconds;
};

// Plays `text` as the runner does: what is due, then a frame. A frame time of
// 0 plays in real time, frames alternating between 1/60 and 1/30 s.
Played Play(WalkScene& s, const std::string& text, double frameTime = 1.0 / 60, long long limit = 5000) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript(text, "t.script", script, error)) << error;
  ScriptPlayer player(script, frameTime);
  std::ostringstream err;
  Played p;
  int mark = -1;
  double seconds = 0;
  for (long long frame = 0; frame < limit; ++frame) {
    const ScriptMoment now{frame, frameTime > 0 ? static_cast<double>(frame) * frameTime : seconds};
    player.Advance(s.world, now, err);
    if (int m = s.world.store->GetInt("mark", -1); m != mark) {
      p.marks.emplace_back(m, frame);
      p.markSeconds.push_back(now.seconds);
      mark = m;
    }
    if (player.quit() || player.Finished(now)) {
      p.finished = frame;
      break;
    }
    const double dt = frameTime > 0 ? frameTime : frame % 2 ? 1.0 / 30 : 1.0 / 60;
    s.world.Frame(static_cast<float>(dt));
    seconds += dt;
  }
  p.err = err.str();
  p.failed = player.failed();
  return p;
}

// Five metres at five a second, less the tolerance: the cook is there after
// 59 frames.
constexpr long long kFiveMetres = 59;

TEST(ScriptPlayerTest, LinesAfterAWalkRunOnceItArrived) {
  WalkScene s;
  const Played p = Play(s,
                        "walk 0 -5\n"
                        "expect position World/Cook 0 0 -5 0.15\n"
                        "store mark 1\n"
                        "wait 1\n"
                        "expect position World/Cook 0 0 -5 0.15\n"
                        "store mark 2\n");
  EXPECT_EQ(p.err, "");
  ASSERT_EQ(p.marks.size(), 2u);
  EXPECT_EQ(p.marks[0], (std::pair<int, long long>{1, kFiveMetres}));
  EXPECT_EQ(p.marks[1], (std::pair<int, long long>{2, kFiveMetres + 60}));
  EXPECT_EQ(p.finished, kFiveMetres + 60);  // the script lasts until its last wait is over
}

// Two walks in a row are a path: the second pushes the stick in the frame
// the first arrived, so the cook never stands still on the way.
TEST(ScriptPlayerTest, WalksInARowAreAPath) {
  WalkScene s;
  const Played p = Play(s, "walk 0 -3\nwalk 3 -3\nstore mark 1\n");
  EXPECT_EQ(p.err, "");
  ASSERT_EQ(p.marks.size(), 1u);
  EXPECT_GE(p.marks[0].second, 70);
  EXPECT_LE(p.marks[0].second, 74);
  EXPECT_LE(s.FloorDistance(3, -3), kWalkTolerance);
}

// An `at` keeps its time when the walk before it arrived in time, and the
// lines after it follow it; one whose time passed during the walk (and the
// waits after it) fails, naming the walk, and runs then.
TEST(ScriptPlayerTest, AnAtTheWalkOverranFailsAndRunsLate) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, long long>> marks;
    const char* err;
  };
  const Case cases[] = {
      {"walk 0 -2\nat 2 store mark 1\nwait 0.5\nstore mark 2\n", {{1, 120}, {2, 150}}, ""},
      {"walk 0 -5\nat 0.5 store mark 1\nwait 0.5\nstore mark 2\nat 3 store mark 3\n",
       {{1, kFiveMetres}, {2, kFiveMetres + 30}, {3, 180}},
       "t.script:2: store mark: its time had passed: the lines before it reached 0.9833 s, the walk of line 1 "
       "ending at 0.9833 s\n"},
      {"walk 0 -5\nwait 0.5\nat 1.2 store mark 1\n", {{1, kFiveMetres + 30}},
       "t.script:3: store mark: its time had passed: the lines before it reached 1.4833 s, the walk of line 1 "
       "ending at 0.9833 s\n"},
      {"at 0.1 store mark 1\nwait 1\nat 1.1 store mark 2\n", {{1, 6}, {2, 66}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WalkScene s;
    const Played p = Play(s, c.text);
    EXPECT_EQ(p.marks, c.marks);
    EXPECT_EQ(p.err, c.err);
    EXPECT_EQ(p.failed, *c.err != 0);
  }
}

// A walk into the wall fails once the cook has got no nearer for 2 s, and
// the script goes on from there; so does one with no stick to push.
TEST(ScriptPlayerTest, AWalkThatCannotArriveFailsAndTheScriptGoesOn) {
  WalkScene s;
  const Played p = Play(s, "walk 0 -12\nstore mark 1\nwait 1\nstore mark 2\n");
  const std::string at = "(0, 0, " + script_text::Num(s.cook->position().z) + ")";
  EXPECT_EQ(p.err.rfind("t.script:1: walk 0 -12: got no nearer in 2 s: the player stands at " + at, 0), 0u) << p.err;
  EXPECT_TRUE(p.failed);
  ASSERT_EQ(p.marks.size(), 2u);
  EXPECT_NEAR(static_cast<double>(p.marks[0].second), 85 + 120, 6);
  EXPECT_EQ(p.marks[1].second, p.marks[0].second + 60);

  WalkScene without;
  without.world.scene.FindByPath("World/Stick")->SetActive(false);
  const Played q = Play(without, "walk 0 -5\nstore mark 1\n");
  EXPECT_EQ(q.err, "t.script:1: walk 0 -5: no active Joystick in the scene\n");
  EXPECT_EQ(q.marks, (std::vector<std::pair<int, long long>>{{1, 0}}));
}

// A wait for an expectation holds the lines after it until the expectation
// holds, checked before every frame, or fails once its limit is over.
TEST(ScriptPlayerTest, AWaitUntilHoldsTheScriptUntilItsExpectationHolds) {
  WalkScene s;
  const Played p = Play(s,
                        "joystick 0 1\n"
                        "wait until position World/Cook 0 0 -10..-2.95\n"
                        "release\n"
                        "store mark 1\n"
                        "wait until position World/Cook 0 0 -10..-2.95\n"
                        "store mark 2\n"
                        "wait 1 until store key 5\n"
                        "store mark 3\n"
                        "at 1 store mark 4\n");
  // Three metres at five a second; the second wait holds at once, so marks 1
  // and 2 are stored before one frame, as are 3 and 4 a second later.
  EXPECT_EQ(p.marks, (std::vector<std::pair<int, long long>>{{2, 36}, {4, 96}}));
  EXPECT_NEAR(s.cook->position().z, -3, 1e-4f);
  EXPECT_EQ(p.err,
            "t.script:7: wait until store key: not within 1 s: expected 5, got nothing (the key is not stored)\n"
            "t.script:9: store mark: its time had passed: the lines before it reached 1.6 s, the wait of line 7 "
            "ending at 1.6 s\n");
}

// In a window's real time, frames come at any length: a walk still ends
// where it should and a later `at` runs at the first frame at or after it.
TEST(ScriptPlayerTest, RealTimeFramesPlayTheSameScript) {
  WalkScene s;
  const Played p = Play(s, "walk 0 -5\nstore mark 1\nat 3 store mark 2\n", 0);
  EXPECT_EQ(p.err, "");
  ASSERT_EQ(p.marks.size(), 2u);
  EXPECT_NEAR(p.markSeconds[0], 0.97, 0.05);
  EXPECT_GE(p.markSeconds[1], 3 - 1e-9);
  EXPECT_LT(p.markSeconds[1], 3 + 1.0 / 30);
}

}  // namespace
}  // namespace bistro
