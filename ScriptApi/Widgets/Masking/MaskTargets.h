#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Rect.h"

namespace RadirEngine
{
struct RectTransform;
}

// What the two kinds of mask ask of the graphics below them.
namespace RadirEngine::UI
{
// A graphic whose stencil depth must be worked out again (a mask above it came or went).
struct IStencilMaskable : managed::Object
{
    void RecalculateMasking();
    static void RecalculateMaskingOf(managed::Object* target);
};
RADIR_MANAGED_TYPE(IStencilMaskable);

// A graphic that a rect clip mask clips and culls.
struct IRectClipTarget : managed::Object
{
    // Find the nearest rect clip mask again.
    void RecalculateClipping();
    RectTransform* GetRectTransform();
    void Cull(Rect clipRect, bool validRect);
    void SetClipRect(Rect clipRect, bool validRect);

    static void RecalculateClippingOf(managed::Object* target);
    static void CullOf(managed::Object* target, Rect clipRect, bool validRect);
    static void SetClipRectOf(managed::Object* target, Rect clipRect, bool validRect);
};
RADIR_MANAGED_TYPE(IRectClipTarget);
} // namespace RadirEngine::UI
