#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

namespace RadirEngine
{
struct Camera;
struct RectTransform;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct CanvasRectCalculator;

// Clips every clipped graphic below it to the intersection of its rectangle with those of the rect
// clip masks above it, and culls the ones outside, once per canvas update without the stencil.
struct RectClipMask : ComponentBase
{
    CanvasRectCalculator* m_VertexClipper;
    RectTransform* m_RectTransform;
    managed::List<managed::Object*>* m_ClipTargets;
    bool m_ShouldRecalculateClipRects;
    managed::List<RectClipMask*>* m_Clippers;
    Rect m_LastClipRectCanvasSpace;
    bool m_LastValidClipRect;
    // Set once a target comes or goes; from then on every pass sends the rectangle again.
    bool m_ForceClip;

    void Construct();

    // The mask's rectangle in its outermost canvas's space.
    Rect GetCanvasRect();
    RectTransform* GetRectTransform();
    void PerformClipping();
    // Targets are the graphics' IRectClipTarget side; absent ones are ignored.
    void AddClipTarget(managed::Object* target);
    void RemoveClipTarget(managed::Object* target);
    bool IsHitValid(Vector2 screenPoint, Camera* eventCamera);

    void OnEnable();
    void OnDisable();
    void OnTransformParentChanged();
    void OnCanvasHierarchyChanged();
};
RADIR_MANAGED_TYPE(RectClipMask);
} // namespace RadirEngine::UI
