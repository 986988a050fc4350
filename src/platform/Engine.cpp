#include "platform/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/RendererImpl.h"

namespace platform {
namespace {
Engine* gEngine = nullptr;
constexpr int kDefaultWidth = 768;
constexpr int kDefaultHeight = 1024;
constexpr double kFixedFrameSeconds = 1.0 / 60.0;
constexpr int kMaxPhysicsStepsPerFrame = 8;

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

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
      resources_(Resources::FindAssetDirectory(config_.assetDirectory)) {
  gEngine = this;
  if (config_.seed) device_.Seed(*config_.seed);
  time_.targetFrameRate = 60;
}

Engine::~Engine() {
  // Objects first (their components may still use the engine), then the sound output, then
  // cached pictures, then the renderer and the window the pictures were uploaded to.
  scene_.Clear();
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

Audio& Engine::GetAudio() {
  if (!audio_) {
    audio_ = std::make_unique<Audio>(config_.headless ? Audio::Output::Silent : Audio::Output::Device,
                                     resources_.AssetDirectory() + "/sounds", [this] { return time_.realtime; });
  }
  return *audio_;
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
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* win = SDL_CreateWindow(config_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) {
    Log(std::string("Engine: could not open a window: ") + SDL_GetError());
    return false;
  }
  window_ = win;
  fullscreen_ = config_.fullscreen;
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
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        renderer_.SetBackend("offscreen-opengl", w, h);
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
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(AsWindow(window_), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
          break;
        case SDL_KEYDOWN:
          // A held arrow key repeats (it moves things step by step); other keys press once.
          if (e.key.repeat && !IsArrowKey(e.key.keysym.sym)) break;
          if (e.key.keysym.sym == SDLK_F11) {
            ToggleFullscreen();
            break;
          }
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
  scene_.FreeDestroyed();
  if (render && (!config_.headless || EnsureRenderer())) renderer_.Render(scene_, MainCamera());
  if (!config_.headless && !config_.fixedClock && time_.targetFrameRate > 0) {
    // The renderer waits for vsync where it can; this keeps a software window near the rate.
    const double budget = 1.0 / time_.targetFrameRate;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < budget - 0.002) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

bool Engine::SaveScreenshot(const std::string& path) {
  if (!EnsureRenderer()) return false;
  renderer_.Render(scene_, MainCamera());
  return renderer_.SaveScreenshot(path);
}

}  // namespace platform
