/*
 * Runs the game in an SDL window with OpenGL and Dear ImGui, either live or as a capture of a
 * fixed number of frames. Play loads the world, checks the screenshot path and opens the store
 * before it opens the window, so bad input ends the run early. Each pass of its loop then takes
 * events, lets the script act, feeds the joystick, steps the world, paints the scene and the
 * overlay, and presents the picture. Pause state, the drag and the frame count live in Play's
 * locals, while WindowSession owns what must be shut down. Exceptions from the loop become a
 * message and a failing exit code.
 */
#include "window/play.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "platform/core/world.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/joystick.h"
#include "runner/runner.h"
#include "runner/script.h"
#include "runner/script_player.h"
#include "runner/store_value.h"
#include "platform/heap/heap_allocations.h"
#include "window/debug_panel.h"
#include "window/follow_camera.h"
#include "window/frame_clock.h"
#include "window/frame_stats.h"
#include "window/gfx/gl.h"
#include "window/gfx/shape_batch.h"
#include "window/overlay.h"
#include "window/scene_painter.h"
#include "window/screenshot.h"
#include "window/stick_input.h"

namespace bistro {

namespace {

// Seconds on a monotonic clock, so a change of the system time cannot bend a measured interval.
// The value has meaning only as a difference between two calls.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The window, its GL context and Dear ImGui, torn down in the right order
// however the play ends.
struct WindowSession {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Each flag is set once its part has started, so the destructor shuts down just what a partly
  // failed OpenWindow got running.
  bool imgui = false, imguiSdl = false, imguiGl = false;

  // Goes in reverse order of creation: the OpenGL backend frees its objects while the context
  // still lives, and the backends go before the ImGui context they store their data in.
  ~WindowSession() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// Stores each handle in the session as soon as it exists. A failing return therefore needs no
// cleanup of its own; the caller's session does it when it goes out of scope.
bool OpenWindow(WindowSession& s, const PlayOptions& o, std::ostream& err) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    err << "bistro play: cannot open a window: " << SDL_GetError()
        << " (no display? SDL_VIDEODRIVER=offscreen draws without one)\n";
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both. Version 3.3 core also matches the "#version 330 core" given to ImGui below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  s.window = SDL_CreateWindow("bistro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.window) {
    err << "bistro play: cannot open a window: " << SDL_GetError() << "\n";
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    err << "bistro play: no OpenGL 3.3 context: " << SDL_GetError() << "\n";
    return false;
  }
  SDL_GL_MakeCurrent(s.window, s.context);
  // A capture runs as fast as it can; a play waits for the screen.
  SDL_GL_SetSwapInterval(o.frames > 0 ? 0 : 1);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  s.imgui = true;
  // Without a file name ImGui neither reads nor writes its window layout, so no imgui.ini appears
  // in the working directory.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  s.imguiSdl = ImGui_ImplSDL2_InitForOpenGL(s.window, s.context);
  s.imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!s.imguiSdl || !s.imguiGl) {
    err << "bistro play: Dear ImGui could not start on this window\n";
    return false;
  }
  return true;
}

// Makes the save's folder if needed, then hands over to OpenSave. An empty path is passed on after
// a warning and is not an error here.
bool OpenStore(World& w, const std::string& path, std::ostream& err) {
  if (path.empty()) {
    err << "bistro play: no data folder ($XDG_DATA_HOME and $HOME unset); progress is not kept\n";
    return OpenSave(w, path, err);
  }
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // A bare file name such as "save.db" has an empty parent and means the current directory, so
  // there is nothing to create.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      err << "bistro play: cannot make the save folder '" << folder.string() << "': " << ec.message() << "\n";
      return false;
    }
  }
  return OpenSave(w, path, err);
}

// Tests the path before the play starts, so that a long capture does not fail at its last frame.
// Opening in append mode leaves the contents of an existing picture alone.
bool CanWriteFile(const std::string& path, std::ostream& err) {
  std::error_code ec;
  bool existed = std::filesystem::exists(path, ec);
  if (std::filesystem::is_directory(path, ec) || !std::ofstream(path, std::ios::app)) {
    err << "bistro play: cannot write the screenshot to '" << path << "'\n";
    return false;
  }
  // The test itself creates a file that was not there, so it is removed again.
  if (!existed) std::filesystem::remove(path, ec);
  return true;
}

// Where the light comes from: above, a little from the side and the back.
constexpr Vec3 kLight{0.35f, -1, 0.45f};

// Why the application is paused: a lost focus gives the play back when the
// focus returns; Escape waits for the player.
enum class PauseReason { None, Player, Focus };

}  // namespace

// A relative XDG_DATA_HOME falls through to HOME. With HOME=/home/u and no XDG value the result is
// /home/u/.local/share/bistro/save.db.
std::string DefaultSavePath() {
  std::filesystem::path base;
  // Relative values are to be ignored, as if unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && home[0])
    base = std::filesystem::path(home) / ".local" / "share";
  else
    return {};
  return (base / "bistro" / "save.db").string();
}

int Play(const PlayOptions& o, std::ostream& out, std::ostream& err) {
  Script script;
  World w;
  if (!LoadRunWorld(w, script, o.scriptPath, o.scenePath, o.seed, err)) return kExitBadInput;
  std::string error;
  if (!o.screenshotPath.empty() && !CanWriteFile(o.screenshotPath, err)) return kExitBadInput;
  const std::string savePath = o.savePath.empty() ? DefaultSavePath() : o.savePath;
  if (!OpenStore(w, savePath, err)) return kExitBadInput;
  // Written after the save is opened and before Boot, so the game starts with these values in its
  // store.
  for (const StoreSetting& setting : o.store) PutStoreValue(*w.store, setting.key, setting.value);
  w.analytics = std::make_unique<MemoryAnalytics>();

  WindowSession session;
  if (!OpenWindow(session, o, err)) return kExitFailed;
  // Declared after the session and so destroyed before it, while the GL context still exists.
  gfx::ShapeBatch shapes;
  if (!shapes.Init(&error)) {
    err << "bistro play: " << error << "\n";
    return kExitFailed;
  }

  const bool capture = o.frames > 0;
  // A live play keeps real time for what counts wall-clock time (idle
  // earning, the pause's grace); a capture keeps the runner's virtual clock.
  if (!capture)
    w.time.wallClockStartMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();

  // The floor is a clear colour and not a shape, so no shader lights it. Its shade is worked out
  // once here, with the same light the shapes get.
  const Color floor = gfx::Lit(palette::kFloor, Vec3::Up(), kLight);
  FrameClock clock(kMinFrameTime, kMaxFrameTime, kDefaultFrameTime);
  FollowCamera camera;
  camera.SetZoom(o.zoom);
  ScenePainter painter;
  Overlay overlay;
  FrameStats stats;
  stats.SetWarmUp(static_cast<std::size_t>(o.statsFrom));
  PaintOptions paint;
  paint.walkable = paint.paths = o.debugPanel;
  FrameTimings timings;
  // The world keeps a pointer to this local, which is destroyed before the world is; it is taken
  // back at the end of Play.
  w.timings = &timings;
  bool failed = false;
  bool running = true;
  bool showDebug = o.debugPanel;
  PauseReason pause = PauseReason::None;
  StickDrag drag;
  SDL_FingerID finger = 0;
  bool fingerDrag = false;
  Vec2 lastInput{};
  Ref<Joystick> stick;
  long long frame = 0;
  // A capture plays the runner's fixed frames; a live play real time.
  ScriptPlayer scriptPlayer(script, capture ? kDefaultFrameTime : 0);
  double scriptClock = 0;

  // The one place that changes the pause, so that the local reason and the world's own pause stay
  // in step. It also drops the drag, or the cook would walk on after a resume.
  auto setPause = [&](PauseReason why) {
    pause = why;
    drag.active = false;
    w.Pause(why != PauseReason::None);
  };

  try {
    w.Boot();
    while (running) {
      const std::size_t allocationsBefore = HeapAllocations();
      SDL_Event e;
      int winW = 0, winH = 0;
      // Window units, as mouse events use; the drawable's size in pixels is fetched separately
      // below and can be larger on a high-density display.
      SDL_GetWindowSize(session.window, &winW, &winH);
      while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
          case SDL_QUIT: running = false; break;
          case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
            if (capture) break;  // a capture plays on whatever the desktop does
            // Starts from None only, so losing the focus does not replace the player's own pause,
            // which would then end by itself when the focus came back.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pause == PauseReason::None)
              setPause(PauseReason::Focus);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && pause == PauseReason::Focus)
              setPause(PauseReason::None);
            break;
          case SDL_KEYDOWN:
            // A held key sends repeats, which would flip the pause or the panel over and over.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE)
              setPause(pause == PauseReason::None ? PauseReason::Player : PauseReason::None);
            if (e.key.keysym.sym == SDLK_F1) showDebug = !showDebug;
            break;
          case SDL_MOUSEWHEEL:
            // One notch up multiplies the camera's distance by 0.9, and one notch down divides by
            // it, so equal turns cancel out: 1 to 0.9 and back to 1.
            if (!overlay.PointerOverUi()) camera.SetZoom(camera.zoom() * std::pow(0.9f, static_cast<float>(e.wheel.y)));
            break;
          case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id. The finger cases below
            // handle them, so taking them here too would count a touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (pause != PauseReason::None || overlay.PointerOverUi() || fingerDrag) break;
            drag.active = true;
            drag.start = drag.now = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            break;
          case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && drag.active && !fingerDrag)
              drag.now = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerDrag)
              drag.active = false;
            break;
          case SDL_FINGERDOWN:
            // One pointer owns the drag at a time. A second finger, or a finger during a mouse
            // drag, is ignored until the first is lifted.
            if (drag.active || pause != PauseReason::None || overlay.PointerOverUi()) break;
            fingerDrag = drag.active = true;
            finger = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so x = 0.5 in a window 1280
            // wide becomes 640, the same units as the mouse.
            drag.start = drag.now = {e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH)};
            break;
          case SDL_FINGERMOTION:
            if (fingerDrag && e.tfinger.fingerId == finger)
              drag.now = {e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH)};
            break;
          case SDL_FINGERUP:
            if (fingerDrag && e.tfinger.fingerId == finger) fingerDrag = drag.active = false;
            break;
          default: break;
        }
      }
      if (!running) break;

      // A capture takes the same step for each frame whatever the machine's speed. A live play
      // takes the time since the last tick, which the clock was given limits for.
      const double dt = capture ? kDefaultFrameTime : clock.Tick(Now());

      // The script's commands due by this frame, as the runner plays them.
      scriptPlayer.Advance(w, {frame, scriptClock}, err);
      if (scriptPlayer.quit()) break;

      // The player's hands on the joystick; left alone, a script may steer it.
      if (!stick && frame % 60 == 0) stick = w.scene.FindObjectOfType<Joystick>();
      const float canvasScale = static_cast<float>(winH) / kCanvasReferenceHeight;
      // How far a drag must go, in window units. In a window 720 high the scale is 0.375, so a
      // handle range of 200 gives 75, while 100 gives 37.5 and is raised to 48. Without a joystick
      // it is 48.
      const float range = std::max(stick ? stick->handleRange * canvasScale : 0.0f, 48.0f);
      const Uint8* keys = SDL_GetKeyboardState(nullptr);
      StickKeys k;
      if (pause == PauseReason::None && !ImGui::GetIO().WantCaptureKeyboard) {
        k.left = keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT];
        k.right = keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT];
        k.up = keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP];
        k.down = keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN];
      }
      const Vec2 input = StickInput(k, drag, range);
      // The joystick is touched only when the hands' input changes. Sending zero in each idle
      // frame would wipe out what a script has set.
      if (Joystick* j = stick.get(); j && !(input == lastInput)) {
        if (input.x == 0 && input.y == 0) j->Reset();
        else j->SetInput(input.x, input.y);
      }
      lastInput = input;

      FrameSplit split;
      // Cleared before the step, so that the split below holds the times of this frame alone.
      timings = {};
      const double simStart = Now();
      w.Frame(static_cast<float>(dt));
      const double sim = Now() - simStart;
      split.physics = timings.physics;
      split.navigation = timings.navigation;
      // Logic is what remains: a step of 5 ms with 2 ms of physics and 1 ms of navigation leaves 2
      // ms. Times measured apart may add up to slightly more than the whole, hence the floor at
      // zero.
      split.logic = std::max(0.0, sim - timings.physics - timings.navigation);
      ++frame;
      scriptClock += dt;

      const double drawStart = Now();
      const std::size_t drawAllocationsBefore = HeapAllocations();
      int fbW = 0, fbH = 0;
      SDL_GL_GetDrawableSize(session.window, &fbW, &fbH);
      // Must come before the camera and the grid: Paint clears the batch, which would drop grid
      // lines added earlier, and it finds the cook the camera follows.
      painter.Paint(w, shapes, paint);
      if (painter.cookFound()) camera.Follow(painter.cookPosition(), static_cast<float>(dt));
      // The floor is the picture's background: the camera looks down too
      // steeply to see a horizon, and a floor the renderer fills pixel by
      // pixel costs more than the whole scene on it. A metre grid around the
      // camera shows it moving.
      const Vec3 f = camera.focus();
      // Snaps the grid to multiples of 2, the distance between its lines: a focus at x = 4.9 puts
      // the middle at 4. A grid centred on the focus itself would travel with the camera and seem
      // to stand still.
      const float gx = std::round(f.x / 2) * 2, gz = std::round(f.z / 2) * 2;
      for (int i = -20; i <= 20; ++i) {
        const float d = static_cast<float>(i) * 2;
        shapes.AddLine({gx + d, 0.005f, gz - 40}, {gx + d, 0.005f, gz + 40}, palette::kFloorLine);
        shapes.AddLine({gx - 40, 0.005f, gz + d}, {gx + 40, 0.005f, gz + d}, palette::kFloorLine);
      }
      glViewport(0, 0, fbW, fbH);
      glClearColor(floor.r, floor.g, floor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // A window without height would divide by zero, so the aspect falls back to 1.
      const gfx::Mat4 vp = camera.ViewProjection(fbH > 0 ? static_cast<float>(fbW) / static_cast<float>(fbH) : 1);
      shapes.Draw(vp, kLight);

      // Both backends go before ImGui::NewFrame, which uses the display size and input they
      // supply.
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      ImGui::NewFrame();
      const float ww = static_cast<float>(winW), wh = static_cast<float>(winH);
      overlay.DrawLabels(painter.labels(), vp, ww, wh);
      overlay.DrawCanvases(w, ww, wh);
      overlay.DrawJoystick(drag, input, range);
      if (pause != PauseReason::None) {
        bool resume = false;
        overlay.DrawPaused(resume, ww, wh);
        if (resume) setPause(PauseReason::None);
      }
      if (showDebug) {
        DebugCounts counts{shapes.shapeCount(), shapes.lineCount(), painter.labels().size(),
                           painter.objectsVisited(), shapes.culledCount(), clock.clampedFrames(),
                           pause != PauseReason::None};
        DrawDebugPanel(stats, counts, paint);
      }
      ImGui::Render();
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      // Figures count the renderer's work, not only the handing over of it.
      if (o.stats) glFinish();
      split.drawing = Now() - drawStart;
      const std::size_t drawAllocations = HeapAllocations() - drawAllocationsBefore;

      // The picture is read before the swap, since the back buffer's contents are undefined after
      // it. The last frame is still presented and recorded before the loop ends.
      if (capture && frame >= o.frames) {
        if (!o.screenshotPath.empty() && !WriteScreenshot(o.screenshotPath, fbW, fbH, error)) {
          err << "bistro play: " << error << "\n";
          failed = true;
        }
        running = false;
      }
      const double presentStart = Now();
      SDL_GL_SwapWindow(session.window);
      // A software renderer copies the picture out after the swap returns;
      // the figures count it here rather than in the next frame's drawing.
      if (o.stats) glFinish();
      split.presenting = Now() - presentStart;
      stats.Record(split, HeapAllocations() - allocationsBefore, drawAllocations);
    }
    // Reached by a closed window, a script's quit and a finished capture alike; an exception skips
    // it.
    w.Quit();
  } catch (const std::exception& ex) {
    err << "bistro: the game failed in frame " << frame + 1 << ": " << ex.what() << "\n";
    failed = true;
  }

  if (o.stats) {
    // Times are kept in seconds, hence the factors of 1e3 below. An empty mean prints a rate of 0
    // and does not divide by zero.
    FrameSplit m = stats.SteadyMean();
    char line[640];
    std::snprintf(line, sizeof line,
                  "play: %lld frames at %dx%d on %s\n"
                  "play: mean of the %zu frames after the first %lld: simulation %.3f ms (logic %.3f, physics %.3f, "
                  "navigation %.3f), drawing %.3f ms, presenting %.3f ms: %.3f ms a frame (%.0f a second)\n"
                  "play: heap allocations per drawn frame: %.2f in all, %.2f of them while drawing\n",
                  frame, o.width, o.height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                  stats.steadyFrames(), o.statsFrom, m.Simulation() * 1e3, m.logic * 1e3, m.physics * 1e3, m.navigation * 1e3,
                  m.drawing * 1e3, m.presenting * 1e3, m.Whole() * 1e3, m.Whole() > 0 ? 1 / m.Whole() : 0.0,
                  stats.SteadyAllocationsPerFrame(), stats.SteadyDrawAllocationsPerFrame());
    out << line;
  }
  w.timings = nullptr;
  // A script that failed makes the exit code a failure even when the game itself ran to its end.
  return failed || scriptPlayer.failed() ? kExitFailed : kExitOk;
}

}  // namespace bistro
