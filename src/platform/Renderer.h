// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws every enabled drawable of the scene, sorted by world depth (lower z is nearer the
// camera and drawn later; ties in creation order), batching consecutive draws that share a
// texture. Works on a window, on an offscreen GL context, or in software into memory.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Drawable.h"

namespace platform {

class Scene;
class Camera;

struct RenderStats {
  int drawables = 0;
  int batches = 0;
  int vertices = 0;
  // Screen area covered by the triangles drawn, in screens: 1 is every pixel drawn once.
  double overdraw = 0;
  // Drawables left out because an opaque picture covering the whole screen lies in front, and
  // see-through black layers over the whole screen drawn as a darkening of what lies under them.
  int hidden = 0;
  int folded = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool Ready() const;
  // Releases the SDL renderer (and with it every uploaded picture).
  void Shutdown();
  const std::string& BackendName() const { return backend_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Builds this frame's triangles (sorting and batching) without drawing them.
  void Prepare(const Scene& scene, const Camera* camera);
  // Submits what Prepare built, then shows it (on a window; nothing elsewhere).
  void Submit();
  void Present();
  void Render(const Scene& scene, const Camera* camera) {
    Prepare(scene, camera);
    Submit();
    Present();
  }
  // Sends a picture to the renderer ahead of its first draw, a strip of rows after each frame
  // is submitted, so that no single frame uploads a big picture whole. A draw of it before it
  // is all there uploads the rest at once: it is never drawn in part.
  void UploadAhead(const std::shared_ptr<Texture>& texture);
  static constexpr std::size_t kAheadBytesPerFrame = 4u << 20;
  const RenderStats& Stats() const { return stats_; }
  // Whether what an opaque picture hides is left out of the frame (the default). Off, every
  // picture behind one is drawn whole: the frame must look the same either way.
  void SetLeaveOutHidden(bool on) { leaveOutHidden_ = on; }

  // The last frame as tightly packed RGB bytes, rows from the top.
  bool ReadPixels(std::vector<std::uint8_t>& rgb) const;
  // What the screen shows now, w × h: the frame, or the whole window with its bars once the
  // window has been resized (or put in full screen) since the start.
  bool ReadOutput(std::vector<std::uint8_t>& rgb, int& w, int& h) const;
  // Writes the last frame as a PNG. On failure the reason goes to `error` when given, else to
  // the log.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;
  // The same, telling in `readBackAtMs` the monotonic clock (milliseconds) when the frame's
  // pixels had been read back, before they were encoded.
  bool SaveScreenshot(const std::string& path, std::string* error, double* readBackAtMs) const;

  // Draws a tiny picture the way frames draw theirs (blended, filtered, not a power of two in
  // size) and lets it go, so that the driver prepares its drawing of pictures now, while the
  // first frame's pictures are still decoding, and not in the first frame (a software OpenGL
  // compiles it on first use). Nothing of it is shown: every frame starts with a clear.
  void WarmUp();

  struct Impl;
  Impl* GetImpl() const { return impl_.get(); }
  void SetBackend(std::string name, int w, int h) {
    backend_ = std::move(name);
    width_ = w;
    height_ = h;
  }

 private:
  struct Batch {
    Texture* texture;
    int firstVertex, vertexCount, firstIndex, indexCount;
  };
  struct Item {
    const Drawable* drawable;
    float z;
    std::uint64_t serial;
  };
  struct Emitted {
    Texture* texture;
    int firstVertex, vertexCount, firstIndex, indexCount;
  };
  // An upright rectangle drawn in one colour whose picture runs along the screen's axes: its
  // screen box and the texture coordinates at the box's edges.
  struct UprightQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
  };
  bool AsUprightQuad(const Emitted& e, UprightQuad& q) const;
  // A place along one of a picture's axes on the screen, and its texture coordinate there.
  struct AxisPlace {
    float at, texture;
  };
  static AxisPlace Cut(AxisPlace from, AxisPlace to, float at, int texels);
  void LeaveOutBehindLast(std::size_t firstShown);
  bool CoversScreen(const Emitted& e) const;
  double CoveredArea(const Emitted& e) const;
  void ContinueUploadsAhead();
  std::deque<std::weak_ptr<Texture>> ahead_;
  std::vector<Emitted> emitted_;
  std::unique_ptr<Impl> impl_;
  std::string backend_ = "none";
  int width_ = 0, height_ = 0;
  std::vector<Item> items_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vertex> packedVertices_;
  std::vector<int> packedIndices_;
  std::vector<Batch> batches_;
  float clear_[4] = {0, 0, 0, 1};
  bool leaveOutHidden_ = true;
  RenderStats stats_;
};

}  // namespace platform
