#pragma once

class Camera;
struct CullingOutput;

// The render loop of a rendering path, installed by the render loops. Without one the camera
// clears its target and calls the "OnRenderObject" behaviours, so a frame still shows its
// background.
using CameraRenderLoopFunction = void (*)(int renderingPath, CullingOutput& output, Camera& camera);
void SetCameraRenderLoopFunction(CameraRenderLoopFunction function);
void DoRenderLoop(int renderingPath, CullingOutput& output, Camera& camera);
