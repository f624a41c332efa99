#pragma once

#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"

#include <cstdint>

namespace RadirEngine::UI
{
struct RectClipMask;

// Fired with the new cull state of a clipped graphic when it changes.
struct CullChangedEvent : Events::SerializableEvent<bool>
{
    void Construct() { SerializableEvent<bool>::Construct(); }
    static CullChangedEvent* New();
};
RADIR_MANAGED_TYPE(CullChangedEvent);

// A graphic that stencil masks and rect clip masks above it cut, and that a rect clip mask culls
// when it lies outside. The stencil depth is cached until something above it changes.
struct ClippedGraphic : Graphic
{
    bool m_RecalculateStencil;
    Material* m_MaskMaterial;
    RectClipMask* m_ParentClipMask;
    bool m_Maskable;
    // Retired: no effect.
    bool m_IncludeForMasking;
    CullChangedEvent* m_CullStateChanged;
    // Retired: no effect.
    bool m_Recalculate;
    int32_t m_StencilValue;
    managed::ArrayOf<Vector3>* m_Corners;

    void Construct();

    CullChangedEvent* GetCullStateChanged() { return m_CullStateChanged; }
    void SetCullStateChanged(CullChangedEvent* value) { m_CullStateChanged = value; }
    bool GetMaskable() { return m_Maskable; }
    void SetMaskable(bool value);

    // The material modifier: the stencil-testing variant of the base material under masks.
    Material* ModifyRenderMaterial(Material* baseMaterial);
    void Cull(Rect clipRect, bool validRect);
    void SetClipRect(Rect clipRect, bool validRect);
    void UpdateCull(bool cull);
    // The graphic's rect in the space of its nearest canvas.
    Rect GetRootCanvasRect();
    void UpdateClipParent();
    void RecalculateClipping() { UpdateClipParent(); }
    void RecalculateMasking();
    void ParentMaskStateChanged() { }

    void OnEnable();
    void OnDisable();
    void OnTransformParentChanged();
    void OnCanvasHierarchyChanged();

private:
    void RecalculateAfterHierarchyChange();
    bool HasMaskOnObject();
};
RADIR_MANAGED_TYPE(ClippedGraphic);
} // namespace RadirEngine::UI
