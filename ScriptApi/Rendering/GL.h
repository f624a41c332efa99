#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector3.h"

namespace RadirEngine
{
// Immediate drawing state: culling inversion and clearing the current target.
struct GL : managed::Object
{
    static void set_invertCulling(bool value);
    static void ClearTarget(bool clearDepth, bool clearColor, Color backgroundColor);
    static void ClearTargetToDepth(bool clearDepth, bool clearColor, Color backgroundColor, float depth);
    // The second name scripts know the same clear by.
    static void Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth);

    static void INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, Color* backgroundColor, float depth);
};
RADIR_MANAGED_TYPE(GL);

// Editor drawing aids; the player draws none of them.
struct Gizmos : managed::Object
{
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawSphere(Vector3 center, float radius);
    static void SetColor(Color value);
};
RADIR_MANAGED_TYPE(Gizmos);
} // namespace RadirEngine
