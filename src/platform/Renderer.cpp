#include "platform/Renderer.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/RendererImpl.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TextureImpl.h"

namespace platform {

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() { Shutdown(); }

bool Renderer::Ready() const { return impl_->sdl != nullptr; }

void Renderer::Shutdown() {
  if (impl_->sdl) {
    LiveRenderers().erase(impl_->sdl);
    SDL_DestroyRenderer(impl_->sdl);
    impl_->sdl = nullptr;
  }
  if (impl_->softwareTarget) SDL_FreeSurface(impl_->softwareTarget);
  impl_->softwareTarget = nullptr;
}

void Renderer::Prepare(const Scene& scene, const Camera* camera) {
  items_.clear();
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  stats_ = {};
  ViewTransform view;
  view.screenHeight = height_;
  if (camera && camera->orthographicSize > 0) {
    view.scale = static_cast<float>(height_) / (2.0f * camera->orthographicSize);
    const Vec3 p = camera->Owner()->WorldPosition();
    view.originX = p.x - static_cast<float>(width_) * 0.5f / view.scale;
    view.originY = p.y - camera->orthographicSize;
    clear_[0] = camera->background.r;
    clear_[1] = camera->background.g;
    clear_[2] = camera->background.b;
    clear_[3] = camera->background.a;
  }
  for (const Drawable* d : scene.Drawables()) {
    if (!d->WantsDraw()) continue;
    const SceneObject* o = d->Owner();
    items_.push_back({d, o->WorldMatrix().Translation().z, o->Serial()});
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;  // far first
    return a.serial < b.serial;
  });
  for (const Item& item : items_) {
    Texture* tex = item.drawable->DrawTexture();
    const int firstV = static_cast<int>(vertices_.size());
    const int firstI = static_cast<int>(indices_.size());
    item.drawable->Emit(view, vertices_, indices_);
    const int nv = static_cast<int>(vertices_.size()) - firstV;
    const int ni = static_cast<int>(indices_.size()) - firstI;
    if (ni == 0) continue;
    // Emitted indices count from the start of the whole vertex list; SDL wants them relative
    // to the batch's first vertex.
    const bool extend = !batches_.empty() && batches_.back().texture == tex;
    const int batchFirst = extend ? batches_.back().firstVertex : firstV;
    for (int i = firstI; i < firstI + ni; ++i) indices_[i] -= batchFirst;
    if (extend) {
      batches_.back().vertexCount += nv;
      batches_.back().indexCount += ni;
    } else {
      batches_.push_back({tex, firstV, nv, firstI, ni});
    }
  }
  stats_.drawables = static_cast<int>(items_.size());
  stats_.batches = static_cast<int>(batches_.size());
  stats_.vertices = static_cast<int>(vertices_.size());
}

namespace {
SDL_Texture* GpuTexture(SDL_Renderer* r, Texture* t) {
  if (!t) return nullptr;
  Texture::Impl* impl = t->GetImpl();
  if (impl->gpu && impl->gpuOwner == r) return impl->gpu;
  if (impl->gpu && LiveRenderers().count(impl->gpuOwner)) SDL_DestroyTexture(impl->gpu);
  LiveRenderers().insert(r);
  impl->gpu = SDL_CreateTextureFromSurface(r, impl->surface);
  impl->gpuOwner = r;
  if (impl->gpu) {
    SDL_SetTextureBlendMode(impl->gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(impl->gpu, SDL_ScaleModeLinear);
  }
  return impl->gpu;
}
}  // namespace

void Renderer::Submit() {
  SDL_Renderer* r = impl_->sdl;
  if (!r) return;
  auto byte = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
  SDL_SetRenderDrawColor(r, byte(clear_[0]), byte(clear_[1]), byte(clear_[2]), 255);
  SDL_RenderClear(r);
  static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
  for (const Batch& b : batches_) {
    SDL_Texture* gpu = GpuTexture(r, b.texture);
    if (!gpu || b.vertexCount == 0) continue;  // an empty batch is an error to SDL
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(vertices_.data() + b.firstVertex);
    SDL_RenderGeometry(r, gpu, verts, b.vertexCount, indices_.data() + b.firstIndex, b.indexCount);
  }
  SDL_RenderFlush(r);
  if (impl_->present) SDL_RenderPresent(r);
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgb) const {
  if (!impl_->sdl || width_ <= 0 || height_ <= 0) return false;
  rgb.assign(static_cast<std::size_t>(width_) * height_ * 3, 0);
  if (impl_->softwareTarget) {
    SDL_Surface* s = impl_->softwareTarget;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        Uint32 px = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                     y * s->pitch + x * 4);
        Uint8 r, g, b;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        auto* o = &rgb[(static_cast<std::size_t>(y) * width_ + x) * 3];
        o[0] = r;
        o[1] = g;
        o[2] = b;
      }
    return true;
  }
  return SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width_ * 3) == 0;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  std::vector<std::uint8_t> rgb;
  if (!ReadPixels(rgb)) {
    Log("Renderer: could not read the frame for " + path);
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width_, height_, 24, width_ * 3,
                                                      SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) Log("Renderer: could not write " + path + ": " + SDL_GetError());
  return ok;
}

}  // namespace platform
