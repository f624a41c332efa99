/*
 * Forwards culling and clear requests, and the gizmo drawing calls, to the engine. The clear
 * functions all end in INTERNAL_CALL_Internal_Clear, the one place that names the native function.
 * None of the calls takes an object, so the state they change belongs to the engine as a whole.
 * Colours and points arrive by value and go on by address.
 */
#include "ScriptApi/Rendering/GL.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void GL::set_invertCulling(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.GL::set_invertCulling(System.Boolean)")(value);
}

void GL::ClearTarget(bool clearDepth, bool clearColor, Color backgroundColor)
{
    // Supplies the depth that the shorter overload leaves out. ClearTarget(true, false, c)
    // therefore becomes a clear of depth to 1.0 that leaves colour alone.
    ClearTargetToDepth(clearDepth, clearColor, backgroundColor, 1.0f);
}

void GL::ClearTargetToDepth(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
{
    // The colour is this function's own copy, and its address is valid only during the call.
    INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, &backgroundColor, depth);
}

void GL::Internal_Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth)
{
    INTERNAL_CALL_Internal_Clear(clearDepth, clearColor, &backgroundColor, depth);
}

void GL::INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, Color* backgroundColor, float depth)
{
    RADIR_INTERNAL_CALL(void (*)(bool, bool, Color*, float),
        "RadirEngine.GL::INTERNAL_CALL_Internal_Clear(System.Boolean,System.Boolean,RadirEngine.Color&,System.Single)")
    (clearDepth, clearColor, backgroundColor, depth);
}

void Gizmos::DrawLine(Vector3 from, Vector3 to)
{
    // Both points go by reference, as the ampersands in the signature require.
    RADIR_INTERNAL_CALL(void (*)(Vector3*, Vector3*),
        "RadirEngine.Gizmos::INTERNAL_CALL_DrawLine(RadirEngine.Vector3&,RadirEngine.Vector3&)")
    (&from, &to);
}

void Gizmos::DrawWireSphere(Vector3 center, float radius)
{
    // Only the centre goes by reference; the radius is passed as a plain float.
    RADIR_INTERNAL_CALL(void (*)(Vector3*, float),
        "RadirEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(RadirEngine.Vector3&,System.Single)")
    (&center, radius);
}

void Gizmos::DrawSphere(Vector3 center, float radius)
{
    RADIR_INTERNAL_CALL(
        void (*)(Vector3*, float), "RadirEngine.Gizmos::INTERNAL_CALL_DrawSphere(RadirEngine.Vector3&,System.Single)")
    (&center, radius);
}

void Gizmos::SetColor(Color value)
{
    RADIR_INTERNAL_CALL(void (*)(Color*), "RadirEngine.Gizmos::INTERNAL_set_color(RadirEngine.Color&)")(&value);
}

RADIR_MANAGED_CLASS(GL, managed::Object, "RadirEngine", "GL")
{
    builder.Sealed();
    RADIR_METHOD(set_invertCulling);
    // Both functions become Clear for scripts and are told apart by the extra depth argument.
    // Their distinct C++ names make the casts needed for true overloads unnecessary.
    RADIR_METHOD_AS("Clear", &GL::ClearTarget);
    RADIR_METHOD_AS("Clear", &GL::ClearTargetToDepth);
    RADIR_METHOD(Internal_Clear).Private();
}

RADIR_MANAGED_CLASS(Gizmos, managed::Object, "RadirEngine", "Gizmos")
{
    builder.Sealed();
    RADIR_METHOD(DrawLine);
    RADIR_METHOD(DrawWireSphere);
    RADIR_METHOD(DrawSphere);
    // Bound as set_color, so scripts see the setter of a color property.
    RADIR_METHOD_AS("set_color", &Gizmos::SetColor);
}
} // namespace RadirEngine
