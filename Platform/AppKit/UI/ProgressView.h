#pragma once

#include "Platform/AppKit/UI/View.h"

#include <algorithm>

// A horizontal progress bar. The stand-in draws nothing: it keeps the value, clamped to 0..1,
// and whether its last change was asked to animate. Main thread only.
class ProgressView : public View
{
public:
    using View::View;

    float Progress() const { return m_Progress; }
    void SetProgress(float progress, bool animated)
    {
        m_Progress = std::clamp(progress, 0.0f, 1.0f);
        m_LastChangeAnimated = animated;
    }
    bool LastChangeAnimated() const { return m_LastChangeAnimated; }

private:
    float m_Progress = 0.0f;
    bool m_LastChangeAnimated = false;
};
