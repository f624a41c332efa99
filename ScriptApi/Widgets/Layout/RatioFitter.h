#pragma once

#include "ScriptApi/Core/DrivenTransformTracker.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include <cstdint>

namespace RadirEngine
{
struct RectTransform;
}

// AspectRatioFitter, the layout controller that keeps a rect transform at a width-to-height ratio,
// and its AspectMode.
namespace RadirEngine::UI
{
enum class AspectMode : int32_t
{
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4,
};
RADIR_MANAGED_TYPE(AspectMode);

// Keeps its own rect at a width-to-height ratio: one side follows the other, or the rect fits
// inside (or covers) its parent, centred by full-stretch anchors.
struct AspectRatioFitter : ComponentBase
{
    static constexpr int32_t kDrivenSizeDeltaX = 4096;
    static constexpr int32_t kDrivenSizeDeltaY = 8192;
    // Anchors, anchored position and size delta.
    static constexpr int32_t kDrivenFill = 16134;

    AspectMode m_AspectMode;
    float m_AspectRatio;
    RectTransform* m_Rect;
    DrivenTransformTracker m_Tracker;

    void Construct();

    AspectMode GetAspectMode() { return m_AspectMode; }
    void SetAspectMode(AspectMode value);
    float GetAspectRatio() { return m_AspectRatio; }
    void SetAspectRatio(float value);

    // The layout-driver operations: the fitter sizes itself outside the layout passes.
    void SetLayoutHorizontal() { }
    void SetLayoutVertical() { }
    void SetDirty() { UpdateRect(); }

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange();

private:
    RectTransform* GetOwnRect();
    void UpdateRect();
    float SizeDeltaFor(float size, int32_t axis);
};
RADIR_MANAGED_TYPE(AspectRatioFitter);
} // namespace RadirEngine::UI
