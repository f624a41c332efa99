#pragma once

class BaseRenderer;

// One renderer a camera's cull found visible, as the listeners of its renderer type receive it
// (GlobalCallbacks::rendererNodesCulled): the listener's module owns the renderer's type, so it
// casts to its own class.
struct RendererCullData
{
    BaseRenderer* renderer = nullptr;
};
