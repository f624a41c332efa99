#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "ScriptApi/Widgets/Pools/IndexedList.h"

namespace RadirEngine
{
struct Canvas;
}

namespace RadirEngine::UI
{
struct Graphic;

// Which graphics draw into each canvas, for the graphic raycaster. Sets swap-remove, so their order
// is not the order of adding; a canvas's entry goes when its last graphic leaves.
struct CanvasGraphicsRegistry : managed::Object
{
    using GraphicSet = IndexedList<Graphic*>;

    managed::Dictionary<Canvas*, GraphicSet*>* m_Graphics;

    static inline CanvasGraphicsRegistry* s_Instance = nullptr;
    static inline GraphicSet* s_EmptyList = nullptr;

    void Construct();
    static CanvasGraphicsRegistry* GetInstance();

    static void AddGraphic(Canvas* canvas, Graphic* graphic);
    static void RemoveGraphic(Canvas* canvas, Graphic* graphic);
    // Read-only: the shared empty set for a canvas that never had one.
    static GraphicSet* GetGraphics(Canvas* canvas);
};
RADIR_MANAGED_TYPE(CanvasGraphicsRegistry);
} // namespace RadirEngine::UI
