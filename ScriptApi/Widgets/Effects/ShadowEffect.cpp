/*
 * Adds a drop shadow by rewriting a graphic's triangle list when its mesh is built. The setters
 * only store a value and mark the graphic's vertices dirty; the new look appears when ModifyMesh
 * next runs. ModifyMesh borrows a pooled list, lets ApplyShadow double it and puts the result back
 * into the helper. Outline reuses ApplyShadow for its four copies.
 */
#include "ScriptApi/Widgets/Effects/ShadowEffect.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>

namespace RadirEngine::UI
{
void ShadowEffect::Construct()
{
    // Half-transparent black, shifted one unit towards positive x and one towards negative y.
    m_EffectColor = {0.0f, 0.0f, 0.0f, 0.5f};
    m_EffectDistance = {1.0f, -1.0f};
    m_UseGraphicAlpha = true;
    BaseMeshEffect::Construct();
}

void ShadowEffect::MarkGraphicVerticesDirty()
{
    Graphic* graphic = GetGraphic();
    // The effect may have no graphic; the new value is then just stored.
    if (RadirEngine::Object::op_Implicit(graphic))
        Graphic::MarkVerticesDirtyOf(graphic);
}

void ShadowEffect::SetEffectColor(Color value)
{
    m_EffectColor = value;
    MarkGraphicVerticesDirty();
}

void ShadowEffect::SetEffectDistance(Vector2 value)
{
    // Clamped before the comparison, so asking for 900 when the distance is already 600 counts as
    // no change and causes no rebuild.
    value.x = std::clamp(value.x, -kMaxDistance, kMaxDistance);
    value.y = std::clamp(value.y, -kMaxDistance, kMaxDistance);
    if (Vector2::op_Equality(m_EffectDistance, value))
        return;
    m_EffectDistance = value;
    MarkGraphicVerticesDirty();
}

void ShadowEffect::SetUseGraphicAlpha(bool value)
{
    m_UseGraphicAlpha = value;
    MarkGraphicVerticesDirty();
}

void ShadowEffect::ApplyShadow(
    managed::List<UIVertex>* verts, Color32 color, int32_t start, int32_t end, float x, float y)
{
    const int32_t needed = verts->get_Count() + end - start;
    if (verts->get_Capacity() < needed)
        verts->set_Capacity(needed);
    for (int32_t i = start; i < end; ++i)
    {
        UIVertex vertex = verts->get_Item(i);
        // The untouched vertex goes to the end before the local copy is changed, so the original
        // is drawn after its shadow and a later pass can use it.
        verts->Add(vertex);
        vertex.position.x += x;
        vertex.position.y += y;
        Color32 shadow = color;
        if (m_UseGraphicAlpha)
            shadow.a = uint8_t(int32_t(color.a) * int32_t(verts->get_Item(i).color.a) / 255);
        vertex.color = shadow;
        verts->set_Item(i, vertex);
    }
}

void ShadowEffect::ModifyMesh(VertexHelper* helper)
{
    if (!IsActiveComponent(this))
        return;
    managed::List<UIVertex>* verts = SharedListPool<UIVertex>::Get();
    helper->ToTriangleStream(verts);
    // The count is taken before the call, so the range covers the originals and not the vertices
    // appended during it.
    ApplyShadow(
        verts, Color32::FromColor(m_EffectColor), 0, verts->get_Count(), m_EffectDistance.x, m_EffectDistance.y);
    // Emptied first, because the list already contains the originals and they would otherwise be
    // in the mesh twice.
    helper->Clear();
    helper->AddTriangleStream(verts);
    SharedListPool<UIVertex>::Release(verts);
}

RADIR_MANAGED_CLASS(ShadowEffect, BaseMeshEffect, kWidgetsNamespace, "ShadowEffect")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Effects/Shadow", 14>);
    RADIR_FIELD(m_EffectColor).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_EffectDistance).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_UseGraphicAlpha).Private().Attribute<SerializeField>();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetEffectColor);
    RADIR_METHOD(SetEffectColor);
    RADIR_METHOD(GetEffectDistance);
    RADIR_METHOD(SetEffectDistance);
    RADIR_METHOD(GetUseGraphicAlpha);
    RADIR_METHOD(SetUseGraphicAlpha);
    RADIR_METHOD(ApplyShadow).Family();
    RADIR_METHOD(ApplyShadowToList).Family();
    RADIR_METHOD_AS("ModifyMesh", static_cast<void (ShadowEffect::*)(VertexHelper*)>(&ShadowEffect::ModifyMesh))
        .Override();
    RADIR_METHOD(MarkGraphicVerticesDirty).Family();
}
} // namespace RadirEngine::UI
