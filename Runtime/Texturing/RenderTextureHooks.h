#pragma once

struct Rectf;
struct RenderSurfaceBase;

// What render targets need of the cameras, which are built above this library; each is skipped
// while missing. Installed once at start-up; main thread.
struct RenderTextureHooks
{
    // The current camera's pixel rectangle; false when there is no current camera. `rendering`
    // asks for a camera that is rendering now.
    bool (*currentCameraPixelRect)(Rectf& rect, bool rendering) = nullptr;
    // A render texture's surface is about to be destroyed: cameras drop it as their target.
    void (*surfaceDestroyed)(RenderSurfaceBase* surface) = nullptr;
};

const RenderTextureHooks& GetRenderTextureHooks();
void SetRenderTextureHooks(const RenderTextureHooks& hooks);
