/*
 * Implements and registers the script components that the graphic tests attach: each notes its
 * calls in the shared widget log, so a test can check what was called and in which order. The two
 * text overrides note first and then run the base step, while the effect and the hit filter do
 * work of their own.
 */
#include "ScriptApi/Widgets/Tests/GraphicTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/Object.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/Graphics/HitFilter.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

namespace WidgetsTests
{
using RadirEngine::UI::VertexHelper;

void PlainGraphic::NoteDirty()
{
    WidgetLog().push_back("dirty");
}

void PlainGraphic::NoteCull(bool culled)
{
    WidgetLog().push_back(culled ? "cull:1" : "cull:0");
}

void NotedText::StoreText(managed::String* value)
{
    // A null string is logged as "text:", the same as an empty one, but is passed on to the base
    // as null.
    WidgetLog().push_back("text:" + (value != nullptr ? value->ToUTF8() : std::string()));
    Text::StoreText(value);
}

void NotedText::Cull(RadirEngine::Rect clipRect, bool validRect)
{
    WidgetLog().push_back(validRect ? "cull:valid" : "cull:invalid");
    Text::Cull(clipRect, validRect);
}

void ShiftEffect::ModifyMesh(VertexHelper* helper)
{
    // Graphics call every effect beside them; each tests its own activity.
    if (!IsActiveComponent(this))
        return;
    // Moves each vertex in place, so x 5 becomes 1005 and the count stays the same.
    for (int32_t i = 0; i < helper->get_currentVertCount(); ++i)
    {
        RadirEngine::UIVertex vertex {};
        helper->ReadVertex(vertex, i);
        vertex.position.x += 1000.0f;
        helper->WriteVertex(vertex, i);
    }
    WidgetLog().push_back("shift");
    // Raised last: by then the vertices are already moved and "shift" is logged.
    if (raises)
        managed::RaiseInvalidOperation("effect failed");
}

bool HitGate::IsHitValid(RadirEngine::Vector2, RadirEngine::Camera*)
{
    // The cached pointer can be null, and the gate is then logged as "gate:?".
    const ::Object* native = ScriptingObjectGetCachedPtr(this);
    WidgetLog().push_back(std::string("gate:") + (native != nullptr ? native->GetName() : "?"));
    return pass;
}

RADIR_MANAGED_CLASS(PlainGraphic, RadirEngine::UI::Graphic, "WidgetsTests", "PlainGraphic")
{
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(NoteDirty);
    RADIR_METHOD(NoteCull);
}

RADIR_MANAGED_CLASS(NotedText, RadirEngine::UI::Text, "WidgetsTests", "NotedText")
{
    RADIR_CONSTRUCTOR(Construct);
    // Script code knows this method as SetText, so the override is registered under that name.
    RADIR_METHOD_AS("SetText", &NotedText::StoreText).Override();
    RADIR_METHOD(Cull).Override();
}

RADIR_MANAGED_CLASS(ShiftEffect, RadirEngine::UI::BaseMeshEffect, "WidgetsTests", "ShiftEffect")
{
    RADIR_FIELD(raises);
    // The cast names the exact signature, picking the version that takes a VertexHelper.
    RADIR_METHOD_AS("ModifyMesh", static_cast<void (ShiftEffect::*)(VertexHelper*)>(&ShiftEffect::ModifyMesh))
        .Override();
}

RADIR_MANAGED_CLASS(HitGate, RadirEngine::MonoBehaviour, "WidgetsTests", "HitGate")
{
    // Declares the interface, so the component can be found and called as a HitFilter.
    builder.AddInterface<RadirEngine::UI::HitFilter>();
    RADIR_FIELD(pass);
    RADIR_METHOD(IsHitValid).Virtual();
}
} // namespace WidgetsTests
