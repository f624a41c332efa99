#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include <cstdint>

namespace RadirEngine
{
struct Font;
}

// The one start of the UI library's benchmark program: the engine with the UI image and the
// benchmarks' own image ("WidgetsBenchmarks.dll"), started once, input stilled.
namespace WidgetsBenchmarks
{
void StartWidgetsEngine();
// Adds a script component of the class; aborts when it cannot.
managed::Object* AddScript(Radir::GameObject& gameObject, managed::Class* klass);
// An overlay canvas over a 1024 x 768 screen, made once, and a drawn rect (a canvas renderer) on it.
Radir::GameObject& OverlayCanvas();
Radir::GameObject& Drawn(float width, float height);
// A font of stored glyphs, its own size 14: lines 16 high, printable ASCII 8 wide.
RadirEngine::Font* FixedFont();

// A canvas element standing in for a drawable one: its graphic stages fill a few vertex values.
struct BenchGraphic : managed::Object
{
    float vertices[16];
    int32_t rebuilds;

    void Rebuild(RadirEngine::UI::CanvasUpdateStage stage);
    RadirEngine::Transform* GetTransform() { return nullptr; }
    void LayoutComplete() { }
    void GraphicUpdateComplete() { }
    bool IsDestroyed() { return false; }
};
RADIR_MANAGED_TYPE(BenchGraphic);
} // namespace WidgetsBenchmarks
