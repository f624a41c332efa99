#include "Platform/AppKit/UI/ActivityIndicatorView.h"

void ActivityIndicatorView::SetCenter(double x, double y)
{
    Rect frame = Frame();
    frame.x = x - frame.width / 2.0;
    frame.y = y - frame.height / 2.0;
    SetFrame(frame);
}
