#pragma once

class Camera;
struct CullingOutput;

// The render loop of a rendering path, installed by the render loops. Without one the camera
// clears its target, so a frame still shows its background. The camera itself calls the
// "OnRenderObject" behaviours after the loop.
using CameraRenderLoopFunction = void (*)(int renderingPath, CullingOutput& output, Camera& camera);
void SetCameraRenderLoopFunction(CameraRenderLoopFunction function);
void DoRenderLoop(int renderingPath, CullingOutput& output, Camera& camera);
