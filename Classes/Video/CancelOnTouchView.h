#pragma once

#include "Classes/UI/RadirView.h"
#include "Platform/AppKit/UI/View.h"

#include <functional>

// A clear view over a full-screen movie that swallows touches; an ended touch runs its block.
// It follows the root view's bounds at every layout pass of the main view. Main thread only.
class CancelOnTouchView : public View, public RadirViewLayoutListener
{
public:
    // With the root view's bounds as frame.
    explicit CancelOnTouchView(std::function<void()> onTouch);

    void TouchesBegan() { }
    void TouchesMoved() { }
    void TouchesCancelled() { }
    void TouchesEnded();
    // Its frame and every subview's take the root view's bounds.
    void OnRadirUpdateViewLayout() override;

private:
    std::function<void()> m_OnTouch;
};
