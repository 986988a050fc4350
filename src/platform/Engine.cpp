// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/RendererImpl.h"
#include "platform/Web.h"
#include "platform/WindowSystem.h"

namespace platform {
namespace {
Engine* gEngine = nullptr;
constexpr int kDefaultWidth = 768;
constexpr int kDefaultHeight = 1024;
constexpr double kFixedFrameSeconds = 1.0 / 60.0;
constexpr int kMaxPhysicsStepsPerFrame = 8;

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

double MillisecondsSince(std::uint64_t start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Mesa keeps process-wide tables (the EGL display list, the names of GL entry points) from
// its first use until the process ends. Unloading the driver when the window closes, or when
// the video subsystem stops, turns them into lost blocks that leak checkers report on every
// headless run. So once OpenGL works, the video subsystem and the driver each get one extra
// hold that is never released: they stay up until exit, and what they hold stays reachable.
void KeepGlDriverLoaded() {
  static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  (void)kept;
}

bool IsArrowKey(SDL_Keycode key) {
  return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
}

std::string KeyName(SDL_Keycode key) {
  const char* n = SDL_GetKeyName(key);
  return n ? n : "";
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      resources_(config_.assetDirectory.empty() ? Resources::FindAssetDirectory("") : config_.assetDirectory) {
  resources_.SetFontCacheFolder(config_.cacheDirectory);
  gEngine = this;
  if (config_.seed) device_.Seed(*config_.seed);
  muted_ = config_.muted;
  // A run without a window has nobody to look at a browser: links are only recorded.
  device_.SetBrowserEnabled(!config_.headless);
  time_.targetFrameRate = 60;
}

Engine::~Engine() {
  // Objects first (their components may still use the engine), then the sound output, then
  // cached pictures, then the renderer and the window the pictures were uploaded to.
  scene_.Clear();
  web_.reset();
  audio_.reset();
  resources_.Clear();
  renderer_.Shutdown();
  if (window_) SDL_DestroyWindow(AsWindow(window_));
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  IMG_Quit();
  if (gEngine == this) gEngine = nullptr;
}

void Engine::SetMainCamera(Camera* camera) {
  camera_ = camera;
  cameraObject_ = ObjectRef(camera ? camera->Owner() : nullptr);
}

Engine& Engine::Get() { return *gEngine; }
bool Engine::Exists() { return gEngine != nullptr; }

void Engine::ShowErrorBox(const std::string& title, const std::string& message) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
    Log(std::string("Engine: no message box: ") + SDL_GetError());
}

Audio& Engine::GetAudio() {
  if (!audio_) {
    // A window's sound device opens in the background: probing drivers takes a tenth of a
    // second where there is no sound card, and the first frames need no sound.
    audio_ = std::make_unique<Audio>(config_.headless ? Audio::Output::Silent : Audio::Output::DeviceInBackground,
                                     resources_.AssetDirectory() + "/sounds", [this] { return time_.realtime; });
    audio_->SetMuted(muted_);
    audio_->SetPaused(!WindowActive());
  }
  return *audio_;
}

Web& Engine::GetWeb() {
  if (!web_) {
    web_ = std::make_unique<Web>();
    AddEndOfFrameHook([this] { web_->Poll(); });
  }
  return *web_;
}

bool Engine::Start() {
  if (IMG_Init(IMG_INIT_PNG) == 0) Log(std::string("Engine: PNG support unavailable: ") + IMG_GetError());
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) SDL_InitSubSystem(SDL_INIT_EVENTS);
  device_.SetProcessorCount(std::max(1, SDL_GetCPUCount()));
  bool ok = true;
  if (config_.headless) {
    const int w = config_.width > 0 ? config_.width : kDefaultWidth;
    const int h = config_.height > 0 ? config_.height : kDefaultHeight;
    device_.SetScreenSize(w, h);
    device_.SetModel("Headless");
  } else {
    ok = CreateWindowAndRenderer();
  }
  startTicks_ = lastTicks_ = SDL_GetPerformanceCounter();
  return ok;
}

bool Engine::CreateWindowAndRenderer() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log(std::string("Engine: could not start video: ") + SDL_GetError());
    return false;
  }
  sdlVideo_ = true;
  int w = config_.width, h = config_.height;
  if (w <= 0 || h <= 0) {
    // A portrait window, 3:4, as tall as fits comfortably on the desktop.
    SDL_Rect usable{0, 0, kDefaultWidth, kDefaultHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kDefaultWidth, kDefaultHeight + 80};
    h = std::min(kDefaultHeight, static_cast<int>(usable.h * 0.92));
    w = static_cast<int>(std::lround(h * 0.75));
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  bool fullscreen = config_.fullscreen;
  if (config_.window) {
    const WindowGeometry& g = *config_.window;
    if (g.width > 0 && g.height > 0 && config_.width <= 0) {
      w = g.width;
      h = g.height;
    }
    // The remembered place only while it still lies on a display (a monitor may have gone).
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
      SDL_Rect bounds{};
      const SDL_Point corner{g.x + 16, g.y + 16};
      if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
        x = g.x;
        y = g.y;
        break;
      }
    }
    fullscreen = fullscreen || g.fullscreen;
  }
  // Full screen is entered once the window exists, the same way F11 enters it, so that it works
  // without a window manager too.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* win = SDL_CreateWindow(config_.windowTitle.c_str(), x, y, w, h, flags);
  if (!win) {
    Log(std::string("Engine: could not open a window: ") + SDL_GetError());
    return false;
  }
  window_ = win;
  windowed_ = {x == SDL_WINDOWPOS_CENTERED ? 0 : x, y == SDL_WINDOWPOS_CENTERED ? 0 : y, w, h, false};
  if (fullscreen) SetFullscreen(true);
  if (!config_.windowIcon.empty()) {
    if (SDL_Surface* icon = IMG_Load(config_.windowIcon.c_str())) {
      SDL_SetWindowIcon(win, icon);
      SDL_FreeSurface(icon);
    } else {
      Log("Engine: no window icon at " + config_.windowIcon);
    }
  }
  SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    Log(std::string("Engine: could not create a renderer: ") + SDL_GetError());
    return false;
  }
  int dw = w, dh = h;
  SDL_GetRendererOutputSize(r, &dw, &dh);
  // The screen is the drawable size at start; later resizes and full screen scale that frame
  // uniformly (with bars) so that a screen laid out for it stays whole.
  SDL_RenderSetLogicalSize(r, dw, dh);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  renderer_.GetImpl()->sdl = r;
  renderer_.GetImpl()->present = true;
  renderer_.SetBackend(info.name ? info.name : "unknown", dw, dh);
  device_.SetScreenSize(dw, dh);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  renderer_.WarmUp();
  return true;
}

bool Engine::CreateHeadlessRenderer() {
  const int w = device_.ScreenWidth(), h = device_.ScreenHeight();
  if (config_.headlessRenderer == HeadlessRenderer::Auto) {
    // OpenGL without any display: much faster frames than software, slower to start.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      sdlVideo_ = true;
      SDL_Window* win = SDL_CreateWindow("Fifty Up", 0, 0, w, h, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
      int ow = 0, oh = 0;
      if (r) SDL_GetRendererOutputSize(r, &ow, &oh);
      if (r && ow == w && oh == h) {
        KeepGlDriverLoaded();
        window_ = win;
        renderer_.GetImpl()->sdl = r;
        renderer_.GetImpl()->waitForFrame = config_.presentHeadless;
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        renderer_.SetBackend("offscreen-opengl", w, h);
        renderer_.WarmUp();
        return true;
      }
      if (r) SDL_DestroyRenderer(r);
      if (win) SDL_DestroyWindow(win);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      sdlVideo_ = false;
    }
    Log(std::string("Engine: offscreen OpenGL unavailable, drawing in software: ") + SDL_GetError());
  }
  // Opaque RGB target, so screenshots have no stray transparency where blending happened.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!r) {
    if (target) SDL_FreeSurface(target);
    Log(std::string("Engine: could not create a software renderer: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  renderer_.GetImpl()->sdl = r;
  renderer_.GetImpl()->softwareTarget = target;
  renderer_.SetBackend("software", w, h);
  return true;
}

bool Engine::EnsureRenderer() {
  if (renderer_.Ready()) return true;
  if (!config_.headless) return false;
  return CreateHeadlessRenderer();
}

void Engine::ToggleFullscreen() {
  if (!window_ || config_.headless) return;
  SDL_Window* win = AsWindow(window_);
  if (!fullscreen_) {
    SDL_GetWindowPosition(win, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(win, &windowed_.width, &windowed_.height);
  }
  SetFullscreen(!fullscreen_);
}

void Engine::SetFullscreen(bool on) {
  SDL_Window* win = AsWindow(window_);
  fullscreen_ = on;
  if (on && !WindowManagerPresent(win)) {
    // Nobody would carry out the request (SDL would take the window for the display's size
    // while it stays as it was): the window itself covers its display, without a frame.
    SDL_Rect bounds{0, 0, windowed_.width, windowed_.height};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(win));
    SDL_GetDisplayBounds(display, &bounds);
    SDL_SetWindowBordered(win, SDL_FALSE);
    SDL_SetWindowPosition(win, bounds.x, bounds.y);
    SDL_SetWindowSize(win, bounds.w, bounds.h);
    fullscreenByHand_ = true;
  } else if (!on && fullscreenByHand_) {
    SDL_SetWindowBordered(win, SDL_TRUE);
    SDL_SetWindowSize(win, windowed_.width, windowed_.height);
    if (windowed_.x || windowed_.y) SDL_SetWindowPosition(win, windowed_.x, windowed_.y);
    else SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    fullscreenByHand_ = false;
  } else {
    SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  // The renderer fits the game's frame, with bars, into the size the window has now.
  int w = 0, h = 0;
  RealWindowSize(win, w, h);
  Log(std::string("Engine: full screen ") + (on ? "on" : "off") + ", the window is " + std::to_string(w) + "x" +
      std::to_string(h) + (fullscreenByHand_ ? " (made by hand: no window manager)" : ""));
}

std::optional<WindowGeometry> Engine::GetWindowGeometry() const {
  if (!window_ || config_.headless) return std::nullopt;
  SDL_Window* win = AsWindow(window_);
  WindowGeometry g;
  g.fullscreen = fullscreen_;
  if (fullscreen_) {
    // The place and size to come back to are those the window had before it filled the screen.
    g = windowed_;
    g.fullscreen = true;
    return g;
  }
  SDL_GetWindowPosition(win, &g.x, &g.y);
  SDL_GetWindowSize(win, &g.width, &g.height);
  return g;
}

void Engine::HandleWindowEvent(WindowEvent event) {
  const bool wasActive = WindowActive();
  switch (event) {
    case WindowEvent::FocusLost: focused_ = false; break;
    case WindowEvent::FocusGained: focused_ = true; break;
    case WindowEvent::Minimised: minimised_ = true; break;
    case WindowEvent::Restored: minimised_ = false; break;
  }
  const bool active = WindowActive();
  if (active == wasActive) return;
  if (audio_) audio_->SetPaused(!active);
  if (activeHandler_) activeHandler_(active);
}

void Engine::SetMuted(bool muted) {
  muted_ = muted;
  if (audio_) audio_->SetMuted(muted);
  Log(muted ? "Engine: sound muted" : "Engine: sound on");
}

void Engine::PollEvents() {
  input_.BeginFrame();
  if (!config_.headless) {
    const float sh = static_cast<float>(device_.ScreenHeight());
    const float sw = static_cast<float>(device_.ScreenWidth());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: HandleWindowEvent(WindowEvent::FocusLost); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: HandleWindowEvent(WindowEvent::FocusGained); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: HandleWindowEvent(WindowEvent::Minimised); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: HandleWindowEvent(WindowEvent::Restored); break;
            default: break;
          }
          break;
        case SDL_KEYDOWN:
          // A held arrow key repeats (it moves things step by step); other keys press once.
          if (e.key.repeat && !IsArrowKey(e.key.keysym.sym)) break;
          input_.KeyDown((e.key.keysym.sym == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT) ? "Shift+" : "") +
                             KeyName(e.key.keysym.sym),
                         e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK);
          break;
        case SDL_TEXTINPUT:
          input_.TextTyped(e.text.text);
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          input_.MouseMoved(static_cast<float>(e.motion.x), sh - static_cast<float>(e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          input_.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                             sh - static_cast<float>(e.button.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          TouchPoint t;
          t.id = static_cast<long long>(e.tfinger.fingerId);
          t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                    : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                             : TouchPhase::Moved;
          t.x = e.tfinger.x * sw;
          t.y = sh - e.tfinger.y * sh;
          input_.Finger(t);
          break;
        }
        default:
          break;
      }
    }
    if (input_.TextInputActive() && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!input_.TextInputActive() && SDL_IsTextInputActive()) SDL_StopTextInput();
  }
  for (auto& h : inputHooks_) h();
  // F11 from the keyboard or from a touch script.
  for (const std::string& key : input_.KeysWentDown())
    if (key == "F11") ToggleFullscreen();
  // M mutes and unmutes, except while a name is being typed.
  if (!input_.TextInputActive()) {
    for (const std::string& key : input_.KeysWentDown())
      if (key == "M") SetMuted(!muted_);
  }
  input_.EndEvents();
}

void Engine::AdvanceClock() {
  double dt;
  if (config_.fixedClock) {
    dt = kFixedFrameSeconds;
  } else {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    dt = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks_ = now;
    dt = std::min<double>(dt, time_.maximumDeltaTime);
  }
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.deltaTime = static_cast<float>(dt) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtime += dt;
  ++time_.frameCount;
}

void Engine::RunFrame(bool render) {
  const std::uint64_t frameStart = SDL_GetPerformanceCounter();
  AdvanceClock();
  PollEvents();
  scene_.RunBehaviours();
  if (!fixedHooks_.empty()) {
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (physicsAccumulator_ >= time_.fixedDeltaTime && steps < kMaxPhysicsStepsPerFrame) {
      for (auto& h : fixedHooks_) h(time_.fixedDeltaTime);
      physicsAccumulator_ -= time_.fixedDeltaTime;
      ++steps;
    }
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0;  // do not spiral after a stall
  }
  for (auto& h : endHooks_) h();
  if (audio_) audio_->Poll();
  scene_.FreeDestroyed();
  timing_ = {};
  timing_.frame = time_.frameCount;
  timing_.simulationMs = MillisecondsSince(frameStart);
  if (render && (!config_.headless || EnsureRenderer())) {
    std::uint64_t t = SDL_GetPerformanceCounter();
    renderer_.Prepare(scene_, MainCamera());
    timing_.prepareMs = MillisecondsSince(t);
    t = SDL_GetPerformanceCounter();
    renderer_.Submit();
    timing_.submitMs = MillisecondsSince(t);
    t = SDL_GetPerformanceCounter();
    renderer_.Present();
    timing_.presentMs = MillisecondsSince(t);
    timing_.shownAtMs = MonotonicMs();
    timing_.rendered = true;
    timing_.render = renderer_.Stats();
  }
  if (!config_.headless && !config_.fixedClock && time_.targetFrameRate > 0) {
    // The renderer waits for vsync where it can; this keeps a software window near the rate.
    const double budget = 1.0 / time_.targetFrameRate;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < budget - 0.002) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

bool Engine::SaveScreenshot(const std::string& path, std::string* error) {
  if (!EnsureRenderer()) {
    if (error) *error = "no renderer";
    return false;
  }
  std::uint64_t start = SDL_GetPerformanceCounter();
  if (timing_.rendered || timing_.frame != time_.frameCount) {
    // Drawn again after the frame was presented (a window's picture is gone after that).
    renderer_.Render(scene_, MainCamera());
  } else {
    // A frame that was run without drawing is drawn here, once, and counted as drawn.
    renderer_.Prepare(scene_, MainCamera());
    timing_.prepareMs = MillisecondsSince(start);
    start = SDL_GetPerformanceCounter();
    renderer_.Submit();
    timing_.submitMs = MillisecondsSince(start);
    start = SDL_GetPerformanceCounter();
  }
  const bool ok = renderer_.SaveScreenshot(path, error, &timing_.shownAtMs);
  timing_.presentMs += MillisecondsSince(start);
  timing_.rendered = true;
  timing_.render = renderer_.Stats();
  return ok;
}

}  // namespace platform
