// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/RendererImpl.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TextureImpl.h"
#include "platform/Time.h"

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
    // A depth that is not a number would break the sort for everything else: it counts as the
    // farthest.
    const float z = o->WorldMatrix().Translation().z;
    items_.push_back({d, std::isnan(z) ? std::numeric_limits<float>::infinity() : z, o->Serial()});
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;  // far first
    return a.serial < b.serial;
  });
  emitted_.clear();
  std::size_t firstShown = 0;  // everything before an opaque picture over the whole screen is hidden
  bool opaqueBase = false;     // there is one: the clear colour shows nowhere
  for (const Item& item : items_) {
    Emitted e{item.drawable->DrawTexture(), static_cast<int>(vertices_.size()), 0, static_cast<int>(indices_.size()), 0};
    item.drawable->Emit(view, vertices_, indices_);
    e.vertexCount = static_cast<int>(vertices_.size()) - e.firstVertex;
    e.indexCount = static_cast<int>(indices_.size()) - e.firstIndex;
    if (e.indexCount == 0) continue;
    if (e.texture && e.texture->Opaque() && CoversScreen(e)) {
      const std::uint8_t alpha = vertices_[e.firstVertex].a;
      if (alpha == 255) {
        firstShown = emitted_.size();
        opaqueBase = true;
      } else if (e.texture->OpaqueBlack() && opaqueBase) {
        // A dimming layer: blending black at alpha a over the frame scales every colour under
        // it by 1 - a, which is what drawing everything under it with that much less colour
        // gives, without filling the screen once more.
        const float keep = 1.0f - static_cast<float>(alpha) / 255.0f;
        for (std::size_t k = firstShown; k < emitted_.size(); ++k)
          for (int i = emitted_[k].firstVertex; i < emitted_[k].firstVertex + emitted_[k].vertexCount; ++i) {
            Vertex& v = vertices_[i];
            v.r = static_cast<std::uint8_t>(std::lround(v.r * keep));
            v.g = static_cast<std::uint8_t>(std::lround(v.g * keep));
            v.b = static_cast<std::uint8_t>(std::lround(v.b * keep));
          }
        ++stats_.folded;
        continue;
      }
    }
    emitted_.push_back(e);
    if (leaveOutHidden_) LeaveOutBehindLast(firstShown);
  }
  stats_.hidden += static_cast<int>(firstShown);
  // What is drawn, in drawing order, one after the other: what was left out leaves gaps, and
  // runs of one texture batch only when they follow on.
  packedVertices_.clear();
  packedIndices_.clear();
  for (std::size_t k = firstShown; k < emitted_.size(); ++k) {
    Emitted& e = emitted_[k];
    const int first = static_cast<int>(packedVertices_.size());
    packedVertices_.insert(packedVertices_.end(), vertices_.begin() + e.firstVertex,
                           vertices_.begin() + e.firstVertex + e.vertexCount);
    const int firstIndex = static_cast<int>(packedIndices_.size());
    for (int i = e.firstIndex; i < e.firstIndex + e.indexCount; ++i)
      packedIndices_.push_back(indices_[i] - e.firstVertex + first);
    e.firstVertex = first;
    e.firstIndex = firstIndex;
  }
  vertices_.swap(packedVertices_);
  indices_.swap(packedIndices_);
  const double screenArea = static_cast<double>(width_) * height_;
  for (std::size_t k = firstShown; k < emitted_.size(); ++k) {
    const Emitted& e = emitted_[k];
    if (screenArea > 0) stats_.overdraw += CoveredArea(e) / screenArea;
    // Emitted indices count from the start of the whole vertex list; SDL wants them relative
    // to the batch's first vertex.
    const bool extend = !batches_.empty() && batches_.back().texture == e.texture &&
                        batches_.back().firstVertex + batches_.back().vertexCount == e.firstVertex;
    const int batchFirst = extend ? batches_.back().firstVertex : e.firstVertex;
    for (int i = e.firstIndex; i < e.firstIndex + e.indexCount; ++i) indices_[i] -= batchFirst;
    if (extend) {
      batches_.back().vertexCount += e.vertexCount;
      batches_.back().indexCount += e.indexCount;
    } else {
      batches_.push_back({e.texture, e.firstVertex, e.vertexCount, e.firstIndex, e.indexCount});
    }
  }
  stats_.drawables = static_cast<int>(items_.size());
  stats_.batches = static_cast<int>(batches_.size());
  stats_.vertices = static_cast<int>(vertices_.size());
}

namespace {
// Area of a convex polygon.
double Area(const std::vector<std::pair<double, double>>& p) {
  double a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& [x0, y0] = p[i];
    const auto& [x1, y1] = p[(i + 1) % p.size()];
    a += x0 * y1 - x1 * y0;
  }
  return std::fabs(a) * 0.5;
}

// Clips a convex polygon to one side of an axis-aligned line (Sutherland-Hodgman).
void ClipSide(std::vector<std::pair<double, double>>& poly, bool xAxis, double limit, bool keepBelow) {
  std::vector<std::pair<double, double>> out;
  auto inside = [&](const std::pair<double, double>& p) {
    const double v = xAxis ? p.first : p.second;
    return keepBelow ? v <= limit : v >= limit;
  };
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const auto& a = poly[i];
    const auto& b = poly[(i + 1) % poly.size()];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) {
      const double va = xAxis ? a.first : a.second, vb = xAxis ? b.first : b.second;
      const double t = (limit - va) / (vb - va);
      out.push_back({a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t});
    }
  }
  poly.swap(out);
}
}  // namespace

// The screen area the triangles cover, each counted as often as it is drawn.
double Renderer::CoveredArea(const Emitted& e) const {
  double area = 0;
  std::vector<std::pair<double, double>> poly;
  for (int i = e.firstIndex; i + 2 < e.firstIndex + e.indexCount; i += 3) {
    poly.clear();
    for (int k = 0; k < 3; ++k) {
      const Vertex& v = vertices_[static_cast<std::size_t>(indices_[i + k])];  // not yet made batch-relative
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        poly.clear();
        break;
      }
      poly.push_back({v.x, v.y});
    }
    if (poly.empty()) continue;
    ClipSide(poly, true, 0, false);
    ClipSide(poly, true, width_, true);
    ClipSide(poly, false, 0, false);
    ClipSide(poly, false, height_, true);
    if (poly.size() >= 3) area += Area(poly);
  }
  return area;
}

bool Renderer::AsUprightQuad(const Emitted& e, UprightQuad& q) const {
  if (e.vertexCount != 4 || e.indexCount != 6) return false;
  const Vertex& first = vertices_[e.firstVertex];
  q = {first.x, first.y, first.x, first.y, first.u, first.v, first.u, first.v};
  for (int i = e.firstVertex; i < e.firstVertex + 4; ++i) {
    const Vertex& v = vertices_[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.r != first.r || v.g != first.g || v.b != first.b ||
        v.a != first.a)
      return false;
    if (v.x < q.x0) q.x0 = v.x, q.u0 = v.u;
    if (v.x > q.x1) q.x1 = v.x, q.u1 = v.u;
    if (v.y < q.y0) q.y0 = v.y, q.v0 = v.v;
    if (v.y > q.y1) q.y1 = v.y, q.v1 = v.v;
  }
  if (!(q.x0 < q.x1 && q.y0 < q.y1)) return false;
  // Every corner on a corner of the box, u set by x alone and v by y alone.
  for (int i = e.firstVertex; i < e.firstVertex + 4; ++i) {
    const Vertex& v = vertices_[i];
    if (v.x != q.x0 && v.x != q.x1) return false;
    if (v.y != q.y0 && v.y != q.y1) return false;
    if (v.u != (v.x == q.x0 ? q.u0 : q.u1) || v.v != (v.y == q.y0 ? q.v0 : q.v1)) return false;
  }
  // The two triangles fill the box.
  double area = 0;
  for (int i = e.firstIndex; i < e.firstIndex + 6; i += 3) {
    const Vertex& a = vertices_[indices_[i]];
    const Vertex& b = vertices_[indices_[i + 1]];
    const Vertex& c = vertices_[indices_[i + 2]];
    area += std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                      (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y)) * 0.5;
  }
  const double box = (static_cast<double>(q.x1) - q.x0) * (static_cast<double>(q.y1) - q.y0);
  return std::fabs(area - box) <= box * 1e-4;
}

// Where a cut through an upright picture lies: from the picture's edge `from` towards its other
// edge `to`, the first texel edge at or past `at` (`at` itself when it is the picture's edge).
Renderer::AxisPlace Renderer::Cut(AxisPlace from, AxisPlace to, float at, int texels) {
  if (at == from.at || from.at == to.at || from.texture == to.texture) return {at, at == from.at ? from.texture : to.texture};
  const double size = texels;
  const double t = (from.texture + (static_cast<double>(at) - from.at) / (to.at - from.at) * (to.texture - from.texture)) * size;
  constexpr double kNear = 1e-3;  // of a texel: float error, not a texel to skip
  const double k = to.texture > from.texture ? std::ceil(t - kNear) : std::floor(t + kNear);
  const double place = from.at + (k / size - from.texture) / (static_cast<double>(to.texture) - from.texture) * (to.at - from.at);
  return {static_cast<float>(place), static_cast<float>(k / size)};
}

// Where a picture drawn at full opacity hides a large part of the screen, what lies behind it
// is left out: whatever lies wholly inside that part, and of an upright picture behind it only
// the pieces around that part are drawn. Pixels whose centres lie inside the part are drawn
// opaque by the picture in front, whatever is under them, so no pixel changes.
void Renderer::LeaveOutBehindLast(std::size_t firstShown) {
  const double screenArea = static_cast<double>(width_) * height_;
  if (emitted_.size() < firstShown + 2 || screenArea <= 0) return;
  const Emitted front = emitted_.back();
  UprightQuad q;
  if (!front.texture || !AsUprightQuad(front, q) || vertices_[front.firstVertex].a != 255) return;
  const Texture::PixelBox& opaque = front.texture->OpaqueBox();
  // A texel short of the box on every side: filtering there reads only opaque texels.
  if (opaque.width < 3 || opaque.height < 3 || q.u0 == q.u1 || q.v0 == q.v1) return;
  const float tw = static_cast<float>(front.texture->Width()), th = static_cast<float>(front.texture->Height());
  auto toX = [&](float u) { return q.x0 + (u - q.u0) / (q.u1 - q.u0) * (q.x1 - q.x0); };
  auto toY = [&](float v) { return q.y0 + (v - q.v0) / (q.v1 - q.v0) * (q.y1 - q.y0); };
  const float xa = toX(static_cast<float>(opaque.x + 1) / tw), xb = toX(static_cast<float>(opaque.x + opaque.width - 1) / tw);
  const float ya = toY(static_cast<float>(opaque.y + 1) / th), yb = toY(static_cast<float>(opaque.y + opaque.height - 1) / th);
  // Half a pixel further in, so that a pixel centre on the edge is inside for certain.
  const float cx0 = std::max({std::min(xa, xb), q.x0, 0.0f}) + 0.5f;
  const float cx1 = std::min({std::max(xa, xb), q.x1, static_cast<float>(width_)}) - 0.5f;
  const float cy0 = std::max({std::min(ya, yb), q.y0, 0.0f}) + 0.5f;
  const float cy1 = std::min({std::max(ya, yb), q.y1, static_cast<float>(height_)}) - 0.5f;
  constexpr double kWorthIt = 0.01;  // of the screen: smaller parts are not worth the work
  if (!(cx0 < cx1 && cy0 < cy1) || (static_cast<double>(cx1) - cx0) * (cy1 - cy0) < kWorthIt * screenArea) return;

  std::vector<Emitted> kept(emitted_.begin(), emitted_.begin() + static_cast<std::ptrdiff_t>(firstShown));
  for (std::size_t k = firstShown; k + 1 < emitted_.size(); ++k) {
    const Emitted& e = emitted_[k];
    float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (int i = e.firstVertex; i < e.firstVertex + e.vertexCount; ++i) {
      minX = std::min(minX, vertices_[i].x);
      maxX = std::max(maxX, vertices_[i].x);
      minY = std::min(minY, vertices_[i].y);
      maxY = std::max(maxY, vertices_[i].y);
    }
    if (minX >= cx0 && maxX <= cx1 && minY >= cy0 && maxY <= cy1) {
      ++stats_.hidden;
      continue;
    }
    UprightQuad b;
    const double overlap = (static_cast<double>(std::min(maxX, cx1)) - std::max(minX, cx0)) *
                           (static_cast<double>(std::min(maxY, cy1)) - std::max(minY, cy0));
    if (std::min(maxX, cx1) <= std::max(minX, cx0) || std::min(maxY, cy1) <= std::max(minY, cy0) ||
        overlap < kWorthIt * screenArea || !AsUprightQuad(e, b)) {
      kept.push_back(e);
      continue;
    }
    // The picture behind as up to four pieces around the hidden part: above, below, left, right.
    // They are cut along whole texels: the software renderer maps texture coordinates in whole
    // texels, so a piece cut between two showed its part of the picture shifted against the
    // rest. The cuts lie inside the hidden part, so the pieces still reach it.
    const AxisPlace left = Cut({b.x0, b.u0}, {b.x1, b.u1}, std::max(b.x0, cx0), e.texture->Width());
    const AxisPlace right = Cut({b.x1, b.u1}, {b.x0, b.u0}, std::min(b.x1, cx1), e.texture->Width());
    const AxisPlace top = Cut({b.y0, b.v0}, {b.y1, b.v1}, std::max(b.y0, cy0), e.texture->Height());
    const AxisPlace bottom = Cut({b.y1, b.v1}, {b.y0, b.v0}, std::min(b.y1, cy1), e.texture->Height());
    if (!(left.at < right.at && top.at < bottom.at) ||
        (static_cast<double>(right.at) - left.at) * (bottom.at - top.at) < kWorthIt * screenArea) {
      kept.push_back(e);
      continue;
    }
    const Vertex colour = vertices_[e.firstVertex];
    auto piece = [&](AxisPlace x0, AxisPlace y0, AxisPlace x1, AxisPlace y1) {
      if (!(x0.at < x1.at && y0.at < y1.at)) return;
      Emitted p{e.texture, static_cast<int>(vertices_.size()), 4, static_cast<int>(indices_.size()), 6};
      // From the bottom-left corner round, as pictures are emitted.
      for (const auto& [x, y] : {std::pair{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}) {
        Vertex vx = colour;
        vx.x = x.at;
        vx.y = y.at;
        vx.u = x.texture;
        vx.v = y.texture;
        vertices_.push_back(vx);
      }
      const int f = p.firstVertex;
      indices_.insert(indices_.end(), {f, f + 1, f + 2, f, f + 2, f + 3});
      kept.push_back(p);
    };
    const AxisPlace x0{b.x0, b.u0}, x1{b.x1, b.u1}, y0{b.y0, b.v0}, y1{b.y1, b.v1};
    piece(x0, y0, x1, top);
    piece(x0, bottom, x1, y1);
    piece(x0, top, left, bottom);
    piece(right, top, x1, bottom);
  }
  kept.push_back(front);
  emitted_.swap(kept);
}

// Whether a drawable is one upright rectangle over the whole screen, all its corners equally
// opaque. Of a picture with no transparent pixel at full opacity, nothing behind it shows.
bool Renderer::CoversScreen(const Emitted& e) const {
  if (e.vertexCount != 4 || e.indexCount != 6) return false;
  float minX = vertices_[e.firstVertex].x, maxX = minX, minY = vertices_[e.firstVertex].y, maxY = minY;
  for (int i = e.firstVertex; i < e.firstVertex + 4; ++i) {
    const Vertex& v = vertices_[i];
    if (v.a != vertices_[e.firstVertex].a || !std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  // Upright: every corner lies on the bounding box's corners.
  for (int i = e.firstVertex; i < e.firstVertex + 4; ++i) {
    const Vertex& v = vertices_[i];
    if ((v.x != minX && v.x != maxX) || (v.y != minY && v.y != maxY)) return false;
  }
  // A pixel is drawn when its centre is inside (rounding puts a picture's edge at 0.0001).
  return minX < 0.5f && minY < 0.5f && maxX > static_cast<float>(width_) - 0.5f &&
         maxY > static_cast<float>(height_) - 0.5f;
}

namespace {
SDL_Texture* GpuTexture(SDL_Renderer* r, Texture* t) {
  if (!t) return nullptr;
  Texture::Impl* impl = t->GetImpl();
  if (impl->gpu && impl->gpuOwner == r) {
    if (impl->rowsUploaded >= 0) UploadRows(r, *t, t->Height());  // begun ahead: the rest now
    return impl->gpu;
  }
  if (impl->gpu && LiveRenderers().count(impl->gpuOwner)) SDL_DestroyTexture(impl->gpu);
  LiveRenderers().insert(r);
  impl->rowsUploaded = -1;
  impl->gpu = UploadTexture(r, *t);
  impl->gpuOwner = r;
  if (impl->gpu) {
    SDL_SetTextureBlendMode(impl->gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(impl->gpu, SDL_ScaleModeLinear);
  }
  return impl->gpu;
}
}  // namespace

namespace {
// SDL's software renderer maps textures wrongly across very large triangles (a full-screen
// picture comes out sheared along its diagonal). Drawing such triangles as smaller ones,
// split at their edge midpoints, gives the same picture the GPU path draws.
constexpr float kMaxSoftwareEdge = 160.0f;

SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
  SDL_Vertex m;
  m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
  m.color = {static_cast<Uint8>((a.color.r + b.color.r) / 2), static_cast<Uint8>((a.color.g + b.color.g) / 2),
             static_cast<Uint8>((a.color.b + b.color.b) / 2), static_cast<Uint8>((a.color.a + b.color.a) / 2)};
  m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
  return m;
}

float Edge(const SDL_Vertex& a, const SDL_Vertex& b) {
  return std::max(std::fabs(a.position.x - b.position.x), std::fabs(a.position.y - b.position.y));
}

// The target's size, for dropping pieces that lie wholly outside it: SDL's software rasteriser
// also reads outside the picture on triangles that run far off the target.
struct Target {
  float w, h;
};

bool OffTarget(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Target& t) {
  for (const SDL_Vertex* v : {&a, &b, &c})
    if (!std::isfinite(v->position.x) || !std::isfinite(v->position.y)) return true;  // nothing to draw
  const float minX = std::min({a.position.x, b.position.x, c.position.x});
  const float maxX = std::max({a.position.x, b.position.x, c.position.x});
  const float minY = std::min({a.position.y, b.position.y, c.position.y});
  const float maxY = std::max({a.position.y, b.position.y, c.position.y});
  return maxX < 0 || maxY < 0 || minX > t.w || minY > t.h;
}

void Split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out, int depth,
           const Target& target) {
  if (OffTarget(a, b, c, target)) return;
  // Pieces that still reach off the target are split until they are small; the depth only
  // guards against numbers no frame produces.
  if (depth >= 24 || std::max({Edge(a, b), Edge(b, c), Edge(c, a)}) <= kMaxSoftwareEdge) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  const SDL_Vertex ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
  Split(a, ab, ca, out, depth + 1, target);
  Split(ab, b, bc, out, depth + 1, target);
  Split(ca, bc, c, out, depth + 1, target);
  Split(ab, bc, ca, out, depth + 1, target);
}

// Whether the picture runs across the triangle on screen turned by about a quarter: u grows
// along the screen's y axis rather than its x axis.
bool TurnsPicture(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const float x1 = b.position.x - a.position.x, y1 = b.position.y - a.position.y;
  const float x2 = c.position.x - a.position.x, y2 = c.position.y - a.position.y;
  const float det = x1 * y2 - x2 * y1;
  if (det == 0) return false;
  const float u1 = b.tex_coord.x - a.tex_coord.x, u2 = c.tex_coord.x - a.tex_coord.x;
  const float dudx = (u1 * y2 - u2 * y1) / det, dudy = (x1 * u2 - x2 * u1) / det;
  return std::fabs(dudy) > std::fabs(dudx);
}

// Moves a corner by less than the software rasteriser sees (it cuts positions down to whole
// pixels, towards zero), so that SDL no longer takes it for the same corner as another.
void Nudge(SDL_Vertex& v) { v.position.x += v.position.x >= 0 ? 1.0f / 64 : -1.0f / 64; }

// What SDL's software renderer takes for one corner of two triangles: the same place, picture
// position and colour.
bool SameCorner(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
         a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g &&
         a.color.b == b.color.b && a.color.a == b.color.a;
}

int SharedWith(const SDL_Vertex& v, const SDL_Vertex* t) {
  for (int k = 0; k < 3; ++k)
    if (SameCorner(v, t[k])) return k;
  return -1;
}

// Given triangles without indices, SDL's software renderer draws two in a row that share two
// corners as one upright rectangle copy, and its test lets through pairs that are no such
// rectangle: the middle one of a split triangle with the one before it, for a picture whose
// corners run from its top-left (the pieces around an opaque picture, a picture mirrored).
// One triangle was then never drawn and the other drawn twice: holes and shards. Only the
// pairs handed over as rectangle copies (`copyStarts`: the first triangle of each) stay such
// pairs; of every other pair that shares two corners one corner is moved, so that the same
// triangles are drawn the same way whatever was drawn before them.
void KeepTrianglesApart(std::vector<SDL_Vertex>& v, const std::vector<char>& copyStarts) {
  for (std::size_t t = 1; t * 3 + 2 < v.size(); ++t) {
    if (copyStarts[t - 1]) continue;
    const SDL_Vertex* p = &v[t * 3 - 3];
    SDL_Vertex* c = &v[t * 3];
    int shared = 0;
    for (int k = 0; k < 3; ++k) shared += SharedWith(c[k], p) >= 0;
    if (shared < 2) continue;
    // A shared corner the next triangle does not share too, so that a rectangle copy that
    // follows is left as it was.
    const SDL_Vertex* next = t * 3 + 5 < v.size() ? &v[t * 3 + 3] : nullptr;
    int pick = -1;
    for (int k = 0; k < 3; ++k)
      if (SharedWith(c[k], p) >= 0 && (pick < 0 || (next && SharedWith(c[k], next) < 0))) pick = k;
    Nudge(c[pick]);
  }
}

// Whether triangles (f, f+1, f+2) and (f, f+2, f+3) make an upright rectangle in one colour
// whose picture runs along the screen's axes; then `out` holds them as SDL's software renderer
// draws them as one rectangle copy: top-left, top-right, bottom-right, and top-left,
// bottom-right, bottom-left.
bool AsRectangleCopy(const SDL_Vertex* v, const int* idx, SDL_Vertex out[6]) {
  if (idx[0] != idx[3] || idx[2] != idx[4]) return false;
  const SDL_Vertex* c[4] = {&v[idx[0]], &v[idx[1]], &v[idx[2]], &v[idx[5]]};
  float x0 = c[0]->position.x, x1 = x0, y0 = c[0]->position.y, y1 = y0;
  for (const SDL_Vertex* p : c) {
    if (!std::isfinite(p->position.x) || !std::isfinite(p->position.y) ||
        std::memcmp(&p->color, &c[0]->color, sizeof(SDL_Color)) != 0)
      return false;
    x0 = std::min(x0, p->position.x), x1 = std::max(x1, p->position.x);
    y0 = std::min(y0, p->position.y), y1 = std::max(y1, p->position.y);
  }
  if (!(x0 < x1 && y0 < y1)) return false;
  const SDL_Vertex *tl = nullptr, *tr = nullptr, *br = nullptr, *bl = nullptr;
  for (const SDL_Vertex* p : c) {
    const bool left = p->position.x == x0, right = p->position.x == x1, top = p->position.y == y0, bottom = p->position.y == y1;
    if (left && top) tl = p;
    else if (right && top) tr = p;
    else if (right && bottom) br = p;
    else if (left && bottom) bl = p;
    else return false;
  }
  if (!tl || !tr || !br || !bl) return false;
  // u set by x alone, v by y alone.
  if (tl->tex_coord.x != bl->tex_coord.x || tr->tex_coord.x != br->tex_coord.x || tl->tex_coord.y != tr->tex_coord.y ||
      bl->tex_coord.y != br->tex_coord.y)
    return false;
  const SDL_Vertex order[6] = {*tl, *tr, *br, *tl, *br, *bl};
  std::copy(order, order + 6, out);
  return true;
}

// SDL's software renderer takes texture coordinates in whole texels, cut down: one that float
// arithmetic put a hair short of a texel's edge (0.99998) read the texel before it, and a
// picture drawn in pieces showed some of them a texel off. Such coordinates are put a little
// past the edge (the picture's own edges, 0 and 1, stay: a rectangle copy needs them there).
void OnTexelEdges(std::vector<SDL_Vertex>& v, int w, int h) {
  auto snap = [](float& c, int texels) {
    const float t = c * static_cast<float>(texels), edge = std::round(t);
    constexpr float kNear = 1e-3f, kPast = 1.0f / 256;
    if (std::fabs(t - edge) < kNear && edge > 0 && edge < static_cast<float>(texels))
      c = (edge + kPast) / static_cast<float>(texels);
  };
  for (SDL_Vertex& p : v) {
    snap(p.tex_coord.x, w);
    snap(p.tex_coord.y, h);
  }
}

bool IsSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(r, &info) == 0 && info.name && std::string(info.name) == "software";
}
}  // namespace

void Renderer::WarmUp() {
  SDL_Renderer* r = impl_->sdl;
  if (!r || IsSoftware(r)) return;
  constexpr int kSide = 3;
  const std::vector<std::uint8_t> rgba(kSide * kSide * 4, 255);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
  if (!t) return;
  SDL_UpdateTexture(t, nullptr, rgba.data(), kSide * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex quad[4] = {{{0, 0}, white, {0, 0}}, {{2, 0}, white, {1, 0}}, {{2, 2}, white, {1, 1}}, {{0, 2}, white, {0, 1}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, t, quad, 4, indices, 6);
  SDL_RenderFlush(r);
  SDL_DestroyTexture(t);
}

void Renderer::Submit() {
  SDL_Renderer* r = impl_->sdl;
  if (!r) return;
  const bool software = IsSoftware(r);
  std::vector<SDL_Vertex> split;
  std::vector<char> copyStarts;
  auto byte = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
  SDL_SetRenderDrawColor(r, byte(clear_[0]), byte(clear_[1]), byte(clear_[2]), 255);
  SDL_RenderClear(r);
  static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
  for (const Batch& b : batches_) {
    SDL_Texture* gpu = GpuTexture(r, b.texture);
    if (!gpu || b.vertexCount == 0) continue;  // an empty batch is an error to SDL
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(vertices_.data() + b.firstVertex);
    if (software) {
      split.clear();
      const int* idx = indices_.data() + b.firstIndex;
      const Target target{static_cast<float>(width_), static_cast<float>(height_)};
      copyStarts.clear();
      for (int i = 0; i + 2 < b.indexCount; i += 3) {
        // Upright pictures go as one rectangle copy each: the same picture whole or in pieces
        // then reads the same texels.
        SDL_Vertex rect[6];
        if (i + 5 < b.indexCount && AsRectangleCopy(verts, idx + i, rect)) {
          if (!OffTarget(rect[0], rect[1], rect[2], target) || !OffTarget(rect[3], rect[4], rect[5], target)) {
            split.insert(split.end(), rect, rect + 6);
            copyStarts.insert(copyStarts.end(), {1, 0});
          }
          i += 3;
          continue;
        }
        Split(verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]], split, 0, target);
        copyStarts.resize(split.size() / 3, 0);
      }
      OnTexelEdges(split, b.texture->Width(), b.texture->Height());
      // The software rasteriser cuts vertex positions down to whole pixels, so an edge that
      // float arithmetic put at 1649.9999 loses a column. Rounding first gives the GPU's rule
      // (a pixel is covered when its centre is inside) for straight edges.
      for (SDL_Vertex& v : split) {
        v.position.x = std::round(v.position.x);
        v.position.y = std::round(v.position.y);
      }
      // It also draws two triangles that make an upright rectangle as one rectangle copy, which
      // can mirror a picture but not turn it: a picture turned by a quarter came out mirrored
      // across its diagonal. A corner moved by less than the rasteriser sees keeps them triangles.
      for (std::size_t i = 0; i + 2 < split.size(); i += 3)
        if (TurnsPicture(split[i], split[i + 1], split[i + 2])) Nudge(split[i + 2]);
      KeepTrianglesApart(split, copyStarts);
      if (!split.empty()) SDL_RenderGeometry(r, gpu, split.data(), static_cast<int>(split.size()), nullptr, 0);
      continue;
    }
    SDL_RenderGeometry(r, gpu, verts, b.vertexCount, indices_.data() + b.firstIndex, b.indexCount);
  }
  SDL_RenderFlush(r);
  ContinueUploadsAhead();
}

void Renderer::UploadAhead(const std::shared_ptr<Texture>& texture) {
  if (texture) ahead_.push_back(texture);
}

void Renderer::ContinueUploadsAhead() {
  SDL_Renderer* r = impl_->sdl;
  std::size_t budget = kAheadBytesPerFrame;
  while (r && !ahead_.empty() && budget > 0) {
    std::shared_ptr<Texture> t = ahead_.front().lock();
    const std::size_t rowBytes = t ? static_cast<std::size_t>(t->Width()) * 4 : 1;
    const int rows = static_cast<int>(std::max<std::size_t>(1, budget / rowBytes));
    if (t && !UploadRows(r, *t, rows)) return;
    ahead_.pop_front();
    budget -= std::min(budget, rowBytes * static_cast<std::size_t>(rows));
  }
}

void Renderer::Present() {
  if (!impl_->sdl) return;
  if (impl_->present) SDL_RenderPresent(impl_->sdl);
  if (impl_->waitForFrame) {
    // Reading a pixel back waits for every drawing queued before it, as a window's swap does.
    Uint8 pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(impl_->sdl, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
  }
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
  // A window resized since the start draws the frame scaled: it is no longer width_ × height_
  // pixels, and reading it into a buffer of that size would overrun it.
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(impl_->sdl, &ow, &oh) != 0 || ow != width_ || oh != height_) return false;
  return SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width_ * 3) == 0;
}

bool Renderer::ReadOutput(std::vector<std::uint8_t>& rgb, int& w, int& h) const {
  w = width_;
  h = height_;
  if (ReadPixels(rgb)) return true;
  if (!impl_->sdl || impl_->softwareTarget) return false;
  // The whole window as it is now, bars and all: without the logical size the viewport is the
  // window's own pixels, which are read; then the frame's scaling is put back.
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(impl_->sdl, &lw, &lh);
  if (SDL_GetRendererOutputSize(impl_->sdl, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_RenderSetLogicalSize(impl_->sdl, 0, 0);
  rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
  const bool ok = SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0;
  if (lw > 0 && lh > 0) SDL_RenderSetLogicalSize(impl_->sdl, lw, lh);
  return ok;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* errorOut) const {
  return SaveScreenshot(path, errorOut, nullptr);
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* errorOut, double* readBackAtMs) const {
  auto fail = [&](const std::string& why) {
    if (errorOut) *errorOut = why;
    else Log("Renderer: could not write " + path + ": " + why);
    return false;
  };
  std::vector<std::uint8_t> rgb;
  int w = 0, h = 0;
  if (!ReadOutput(rgb, w, h)) return fail("the frame cannot be read");
  if (readBackAtMs) *readBackAtMs = MonotonicMs();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) return fail(SDL_GetError());
  // Encoded in memory and written with every error checked: SDL's own file writing misses the
  // errors that only show when the file is flushed or closed (a full disk, /dev/full).
  std::vector<unsigned char> png;
  SDL_RWops* rw = SDL_AllocRW();
  bool ok = rw != nullptr;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
      return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
      const auto size = static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1)->size());
      return offset == 0 && whence != RW_SEEK_SET ? size : -1;  // appending only: where the end is
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
      auto* out = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
      const auto* bytes = static_cast<const unsigned char*>(data);
      out->insert(out->end(), bytes, bytes + size * count);
      return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
      SDL_FreeRW(ctx);
      return 0;
    };
    ok = IMG_SavePNG_RW(s, rw, 1) == 0 && !png.empty();
  }
  SDL_FreeSurface(s);
  std::string error = ok ? "" : SDL_GetError();
  if (ok) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (ok) ok = std::fflush(f) == 0;
    if (!ok) error = std::strerror(errno);
    if (f && std::fclose(f) != 0 && ok) {
      ok = false;
      error = std::strerror(errno);
    }
  }
  return ok || fail(error);
}

}  // namespace platform
