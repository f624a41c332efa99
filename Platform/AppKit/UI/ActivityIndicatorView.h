#pragma once

#include "Platform/AppKit/UI/View.h"

// The spinning wheel the system shows while something loads.
class ActivityIndicatorView : public View
{
public:
    explicit ActivityIndicatorView(int style) : View(Rect {0.0, 0.0, 20.0, 20.0}), m_Style(style) {}

    int Style() const { return m_Style; }
    bool IsAnimating() const { return m_Animating; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    // Where the centre of the indicator sits in its superview.
    void SetCenter(double x, double y);

private:
    int m_Style;
    bool m_Animating = false;
};
