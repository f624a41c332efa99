#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Graphics/MeshEffectBase.h"
#include "ScriptApi/Widgets/Text/Text.h"

// Script classes of the graphic tests (in the tests' image).
namespace WidgetsTests
{
// A graphic that draws the default quad through the legacy mesh path.
struct PlainGraphic : RadirEngine::UI::Graphic
{
    void Construct() { Graphic::Construct(); }
    // A dirty-marking listener: notes "dirty".
    static void NoteDirty();
    // A cull-state listener: notes "cull:1" or "cull:0".
    static void NoteCull(bool culled);
};
RADIR_MANAGED_TYPE(PlainGraphic);

// A text whose overrides note "text:<value>" (then store it) and "cull:<valid>" (then cull).
struct NotedText : RadirEngine::UI::Text
{
    void Construct() { Text::Construct(); }
    void StoreText(managed::String* value);
    void Cull(RadirEngine::Rect clipRect, bool validRect);
};
RADIR_MANAGED_TYPE(NotedText);

// While active, moves every vertex 1000 units right and notes "shift"; with `raises` set it
// raises after the move.
struct ShiftEffect : RadirEngine::UI::BaseMeshEffect
{
    bool raises;
    void ModifyMesh(RadirEngine::UI::VertexHelper* helper);
};
RADIR_MANAGED_TYPE(ShiftEffect);

// A hit filter answering `pass`, noting "gate:<object>" when asked.
struct HitGate : RadirEngine::MonoBehaviour
{
    bool pass;
    bool IsHitValid(RadirEngine::Vector2 screenPoint, RadirEngine::Camera* eventCamera);
};
RADIR_MANAGED_TYPE(HitGate);
} // namespace WidgetsTests
