/*
 * Maps each canvas to the set of graphics registered for it, through one lazily created instance
 * behind static functions. AddGraphic creates a canvas's set on first use, RemoveGraphic drops the
 * entry along with its last graphic, and GetGraphics hands out the live set or a shared empty one.
 */
#include "ScriptApi/Widgets/Graphics/CanvasGraphicsRegistry.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void CanvasGraphicsRegistry::Construct()
{
    m_Graphics = managed::Dictionary<Canvas*, GraphicSet*>::New();
}

CanvasGraphicsRegistry* CanvasGraphicsRegistry::GetInstance()
{
    if (s_Instance == nullptr)
        s_Instance = managed::New<CanvasGraphicsRegistry>();
    return s_Instance;
}

void CanvasGraphicsRegistry::AddGraphic(Canvas* canvas, Graphic* graphic)
{
    // A canvas that converts to false is ignored, so it never becomes a key.
    if (!RadirEngine::Object::op_Implicit(canvas))
        return;
    CanvasGraphicsRegistry* registry = GetInstance();
    GraphicSet* graphics = nullptr;
    if (registry->m_Graphics->TryGetValue(canvas, graphics))
    {
        graphics->AddUnique(graphic);
        return;
    }
    // The set goes into the map already holding its first graphic, so AddGraphic never leaves an
    // empty set there. Plain Add is enough here because a new set can hold no duplicate.
    graphics = GraphicSet::New();
    graphics->Add(graphic);
    registry->m_Graphics->Add(canvas, graphics);
}

// An emptied set leaves with its canvas's entry: kept, every canvas a scene load destroyed stayed
// a key for good, with its set, and a game that reloads its level grew by one canvas a load.
void CanvasGraphicsRegistry::RemoveGraphic(Canvas* canvas, Graphic* graphic)
{
    if (!RadirEngine::Object::op_Implicit(canvas))
        return;
    CanvasGraphicsRegistry* registry = GetInstance();
    GraphicSet* graphics = nullptr;
    // The order of the tests matters: the count is read only after a successful removal. With two
    // graphics, removing one leaves a count of 1 and keeps the entry; removing the other gives 0
    // and drops it. A later AddGraphic then builds a different set, so a set kept from GetGraphics
    // before that no longer follows the canvas.
    if (registry->m_Graphics->TryGetValue(canvas, graphics) && graphics->Remove(graphic)
        && graphics->get_Count() == 0)
        registry->m_Graphics->Remove(canvas);
}

CanvasGraphicsRegistry::GraphicSet* CanvasGraphicsRegistry::GetGraphics(Canvas* canvas)
{
    GraphicSet* graphics = nullptr;
    if (canvas != nullptr && GetInstance()->m_Graphics->TryGetValue(canvas, graphics))
        return graphics;
    // One empty set serves every canvas without an entry, so a graphic added to it would show up
    // for all of them.
    if (s_EmptyList == nullptr)
        s_EmptyList = GraphicSet::New();
    return s_EmptyList;
}

RADIR_MANAGED_CLASS(CanvasGraphicsRegistry, managed::Object, kWidgetsNamespace, "CanvasGraphicsRegistry")
{
    builder.Sealed();
    RADIR_FIELD(m_Graphics).Private();
    RADIR_STATIC_FIELD(s_Instance).Private();
    RADIR_STATIC_FIELD(s_EmptyList).Private();
    RADIR_CONSTRUCTOR(Construct).Private();
    RADIR_METHOD(GetInstance);
    RADIR_METHOD(AddGraphic);
    RADIR_METHOD(RemoveGraphic);
    RADIR_METHOD(GetGraphics);
}
} // namespace RadirEngine::UI
