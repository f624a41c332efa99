#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"

namespace RadirEngine
{
struct Canvas;
struct RectTransform;
} // namespace RadirEngine

namespace RadirEngine::UI
{
// A rect transform's rectangle in a canvas's space, with its corner scratch kept between calls.
struct CanvasRectCalculator : managed::Object
{
    managed::ArrayOf<Vector3>* m_WorldCorners;
    managed::ArrayOf<Vector3>* m_CanvasCorners;

    void Construct();
    static CanvasRectCalculator* New();
    Rect GetCanvasRect(RectTransform* rectTransform, Canvas* canvas);
};
RADIR_MANAGED_TYPE(CanvasRectCalculator);
} // namespace RadirEngine::UI
