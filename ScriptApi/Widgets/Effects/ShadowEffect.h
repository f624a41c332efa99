#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Text/UIVertex.h"
#include "ScriptApi/Widgets/Graphics/MeshEffectBase.h"

#include <cstdint>

namespace RadirEngine::UI
{
// Draws every triangle of its graphic twice: a flat-coloured copy shifted by the distance, then
// the original over it.
struct ShadowEffect : BaseMeshEffect
{
    Color m_EffectColor;
    Vector2 m_EffectDistance;
    bool m_UseGraphicAlpha;

    static constexpr float kMaxDistance = 600.0f;

    void Construct();

    Color GetEffectColor() { return m_EffectColor; }
    void SetEffectColor(Color value);
    // Each component is kept within [-600, 600].
    Vector2 GetEffectDistance() { return m_EffectDistance; }
    void SetEffectDistance(Vector2 value);
    bool GetUseGraphicAlpha() { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    // Turns [start, end) into shadow copies in place and appends the originals after the list's
    // end, so drawing in order paints the shadow first.
    void ApplyShadow(managed::List<UIVertex>* verts, Color32 color, int32_t start, int32_t end, float x, float y);
    void ApplyShadowToList(managed::List<UIVertex>* verts, Color32 color, int32_t start, int32_t end, float x, float y)
    {
        ApplyShadow(verts, color, start, end, x, y);
    }
    void ModifyMesh(VertexHelper* helper);
    void MarkGraphicVerticesDirty();
};
RADIR_MANAGED_TYPE(ShadowEffect);
} // namespace RadirEngine::UI
