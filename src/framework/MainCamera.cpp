// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/MainCamera.h"

#include "framework/global.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

void MainCamera::OnAttached() { platform::Engine::Get().GetTime().targetFrameRate = 60; }

void MainCamera::Start() {
  platform::Engine& engine = platform::Engine::Get();
  platform::SceneObject* cameraObject = engine.Find("Camera");
  if (!cameraObject) return;
  auto* camera = cameraObject->GetComponent<platform::Camera>();
  if (!camera) return;
  const float ptu = global::PixelsToUnits();
  camera->orthographicSize = global::ScreenHeight() / ptu * 0.5f;
  cameraObject->SetLocalPosition({global::ScreenWidth() / ptu * 0.5f, global::ScreenHeight() / ptu * 0.5f, 0});
  if (!engine.MainCamera()) engine.SetMainCamera(camera);
}
