/*
 * Builds an outline by running the inherited ApplyShadow four times over one vertex list, once for
 * each diagonal. Each pass works on the originals that the pass before it appended, and the
 * finished list replaces the helper's mesh. Colour, distance and alpha handling come from
 * ShadowEffect.
 */
#include "ScriptApi/Widgets/Effects/Outline.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
// Each pass shadows the originals the previous one appended:
//   [0,n) (x,y) | [n,2n) (x,-y) | [2n,3n) (-x,y) | [3n,4n) (-x,-y) | [4n,5n) originals
void Outline::ModifyMesh(VertexHelper* helper)
{
    if (!IsActiveComponent(this))
        return;
    managed::List<UIVertex>* verts = SharedListPool<UIVertex>::Get();
    helper->ToTriangleStream(verts);
    const int32_t n = verts->get_Count();
    // Four passes each append n vertices to the first n, so reserving once spares ApplyShadow from
    // growing the list. Six vertices end up as 30.
    if (verts->get_Capacity() < 5 * n)
        verts->set_Capacity(5 * n);
    const Color32 colour = Color32::FromColor(m_EffectColor);
    const float x = m_EffectDistance.x;
    const float y = m_EffectDistance.y;
    const float offsets[4][2] = {{x, y}, {x, -y}, {-x, y}, {-x, -y}};
    // With n = 6, pass 0 turns 0 to 5 into shadows and appends the originals at 6 to 11, which
    // pass 1 then takes.
    for (int32_t pass = 0; pass < 4; ++pass)
        ApplyShadow(verts, colour, pass * n, (pass + 1) * n, offsets[pass][0], offsets[pass][1]);
    helper->Clear();
    helper->AddTriangleStream(verts);
    SharedListPool<UIVertex>::Release(verts);
}

RADIR_MANAGED_CLASS(Outline, ShadowEffect, kWidgetsNamespace, "Outline")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Effects/Outline", 15>);
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD_AS("ModifyMesh", static_cast<void (Outline::*)(VertexHelper*)>(&Outline::ModifyMesh)).Override();
}
} // namespace RadirEngine::UI
