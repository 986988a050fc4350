// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine: owns the scene, the window (or the headless frame), the renderer, input, time,
// the device and the resources, and runs the frame:
//   poll input -> start new behaviours -> per-frame steps in creation order
//   -> fixed physics steps (0.02 s accumulator) -> free destroyed objects -> render.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace platform {

class Audio;
class Camera;
class Web;

enum class HeadlessRenderer {
  Auto,      // offscreen OpenGL when it works, else software
  Software,  // always software (fast to start; what tests use)
};

// Where the window is and how big: what the game keeps between runs.
struct WindowGeometry {
  int x = 0, y = 0;          // the window's top-left corner on the desktop
  int width = 0, height = 0;  // the window's size (not the drawable size)
  bool fullscreen = false;
};

// What the window manager tells the window; tests feed the same events.
enum class WindowEvent { FocusLost, FocusGained, Minimised, Restored };

struct EngineConfig {
  bool headless = false;
  int width = 0, height = 0;  // 0: a portrait window that fits the desktop (768x1024 headless)
  bool fixedClock = false;    // every frame advances exactly 1/60 s
  bool fullscreen = false;
  std::optional<std::uint64_t> seed;
  std::string assetDirectory;  // empty: found automatically
  std::string dataDirectory;   // the player's store; empty: the default data folder
  HeadlessRenderer headlessRenderer = HeadlessRenderer::Software;
  std::string windowTitle = "Fifty Up";
  std::string windowIcon;                // a PNG for the window's icon; empty: none
  std::optional<WindowGeometry> window;  // where to open the window (width and height 0: default size)
  bool muted = false;                    // start with the sound muted
  std::string cacheDirectory;            // where rebuildable files are kept between runs; empty: nowhere
  // Headless OpenGL frames are waited for when presented, as a window's swap waits, so that
  // drawing one frame is not left queued under the next ones (for measuring frames as a
  // window shows them: the wait is counted as presenting, not as the next frame's work).
  bool presentHeadless = false;
};

// What one frame cost on the main thread, for measuring runs. Times in milliseconds.
struct FrameTiming {
  long long frame = 0;        // the frame's number (Time::frameCount)
  double simulationMs = 0;    // input, behaviours, physics steps, end-of-frame hooks, freeing
  double prepareMs = 0;       // collecting, sorting and batching the drawables
  double submitMs = 0;        // handing the batches to the renderer
  double presentMs = 0;       // presenting to the window, and reading frames back for pictures
  bool rendered = false;      // false when the frame was not drawn (headless, nobody looking)
  double shownAtMs = 0;       // MonotonicMs() when it was presented or read back for a picture
  RenderStats render;         // of the last drawing of the frame
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (there is one at a time).
  static Engine& Get();
  static bool Exists();
  // A message box for the person at the screen; works without an engine and before any window,
  // and does nothing where no box can be shown.
  static void ShowErrorBox(const std::string& title, const std::string& message);

  // Opens the window (or prepares the headless frame). False with a log line on failure.
  bool Start();
  const EngineConfig& Config() const { return config_; }
  bool Headless() const { return config_.headless; }

  // One frame. `render` false skips drawing (headless frames nobody looks at).
  void RunFrame(bool render = true);
  bool QuitRequested() const { return quit_; }
  // The cost of the last frame run (a screenshot taken after it counts as its read-back).
  const FrameTiming& LastFrameTiming() const { return timing_; }
  void RequestQuit() { quit_ = true; }

  Scene& GetScene() { return scene_; }
  SceneObject* CreateObject(const std::string& name) { return scene_.CreateObject(name); }
  void Destroy(SceneObject* o) { scene_.Destroy(o); }
  SceneObject* Find(const std::string& name) const { return scene_.Find(name); }

  Time& GetTime() { return time_; }
  Input& GetInput() { return input_; }
  Device& GetDevice() { return device_; }
  Resources& GetResources() { return resources_; }
  Renderer& GetRenderer() { return renderer_; }
  // Sound output, made on first use: the sound device in a windowed run (the dummy driver
  // when there is none; opened in the background, silent until then), silent in a headless run.
  Audio& GetAudio();
  // Web requests, made on first use and polled at the end of every frame.
  Web& GetWeb();

  // The camera that draws the scene (the first one registered).
  void SetMainCamera(Camera* camera);
  // Null once the camera's object is destroyed.
  Camera* MainCamera() const { return cameraObject_ ? camera_ : nullptr; }

  // Draws the current scene now (making a headless renderer if there is none) and writes it.
  // On failure the reason goes to `error` when given, else to the log.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
  // Makes sure a renderer exists (headless runs make one on demand).
  bool EnsureRenderer();

  // Hooks other engine modules use: called before behaviours with the frame's input (touch
  // scripts), for every fixed step (physics), and at the end of every frame (audio, web).
  using Hook = std::function<void()>;
  using StepHook = std::function<void(float)>;
  void AddInputHook(Hook h) { inputHooks_.push_back(std::move(h)); }
  void AddFixedStepHook(StepHook h) { fixedHooks_.push_back(std::move(h)); }
  void AddEndOfFrameHook(Hook h) { endHooks_.push_back(std::move(h)); }

  // F11: full screen on or off, from what the window system really does (see SetFullscreen).
  void ToggleFullscreen();
  // The window's place, size and full-screen state now; nothing for a headless run.
  std::optional<WindowGeometry> GetWindowGeometry() const;

  // The window is active while it has the focus and is not minimised. `handler` hears every
  // change (true: active again); tests drive it with HandleWindowEvent.
  void HandleWindowEvent(WindowEvent event);
  bool WindowActive() const { return focused_ && !minimised_; }
  void SetActiveHandler(std::function<void(bool active)> handler) { activeHandler_ = std::move(handler); }

  // All sound at volume 0 or back (the M key when no text field is typing).
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

 private:
  void PollEvents();
  void AdvanceClock();
  bool CreateWindowAndRenderer();
  bool CreateHeadlessRenderer();
  // Asks for full screen (or the window back). Where no window manager would carry it out the
  // window is made borderless over its display by hand, and given back its place and size.
  void SetFullscreen(bool on);

  EngineConfig config_;
  Scene scene_;
  Time time_;
  Input input_;
  Device device_;
  Resources resources_;
  Renderer renderer_;
  Camera* camera_ = nullptr;
  ObjectRef cameraObject_;  // the camera's object, to notice when it goes
  void* window_ = nullptr;  // SDL_Window, kept opaque here
  bool sdlVideo_ = false;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool fullscreenByHand_ = false;  // full screen made by covering the display with the window
  WindowGeometry windowed_;  // the window's place and size before it went full screen
  bool focused_ = true, minimised_ = false;
  bool muted_ = false;
  std::function<void(bool)> activeHandler_;
  std::uint64_t lastTicks_ = 0;
  std::uint64_t startTicks_ = 0;
  double physicsAccumulator_ = 0;
  std::vector<Hook> inputHooks_;
  std::vector<StepHook> fixedHooks_;
  std::vector<Hook> endHooks_;
  std::unique_ptr<Audio> audio_;
  FrameTiming timing_;
  std::unique_ptr<Web> web_;
};

}  // namespace platform
