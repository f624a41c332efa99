#pragma once

#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/Device/GfxDeviceTypes.h"

// A float rectangle in whole pixels: the left and bottom edges round half up (negative values
// towards minus infinity), the right and top edges round half up and count as 0 when negative,
// so adjacent rectangles share their edge pixels.
RectInt RectfToRectInt(const Rectf& rect);
// A rectangle with the origin at the bottom turned into one with the origin at the top of a
// target of that height, clamped to the target.
void FlipRectVertically(RectInt& rect, int targetHeight);
