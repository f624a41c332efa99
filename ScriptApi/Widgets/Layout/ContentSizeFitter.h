/*
 * Declares the fitter and its per-axis modes. The public setters and engine callbacks lead to
 * SetDirty, while the two layout steps lead to the private FitAxis.
 */
#pragma once

#include "ScriptApi/Core/DrivenTransformTracker.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

#include <cstdint>

namespace RadirEngine
{
struct RectTransform;
}

namespace RadirEngine::UI
{
// Chosen separately for width and height; None leaves that axis alone.
enum class FitMode : int32_t
{
    None = 0,
    Minimum = 1,
    Preferred = 2,
};
RADIR_MANAGED_TYPE(FitMode);

// Sizes its own rect, per axis, to the min or preferred size its object's layout sources report.
struct ContentSizeFitter : ComponentBase
{
    // Separate bits, so that only the axis being fitted is recorded as driven.
    static constexpr int32_t kDrivenSizeDeltaX = 4096;
    static constexpr int32_t kDrivenSizeDeltaY = 8192;

    FitMode m_HorizontalFit;
    FitMode m_VerticalFit;
    // Cache filled by GetOwnRect; may be empty or outdated until that is called.
    RectTransform* m_Rect;
    DrivenTransformTracker m_Tracker;

    void Construct() { ComponentBase::Construct(); }

    FitMode GetHorizontalFit() { return m_HorizontalFit; }
    void SetHorizontalFit(FitMode value);
    FitMode GetVerticalFit() { return m_VerticalFit; }
    void SetVerticalFit(FitMode value);

    void SetLayoutHorizontal();
    void SetLayoutVertical();
    void SetDirty();

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange();

private:
    RectTransform* GetOwnRect();
    void FitAxis(int32_t axis);
};
RADIR_MANAGED_TYPE(ContentSizeFitter);
} // namespace RadirEngine::UI
