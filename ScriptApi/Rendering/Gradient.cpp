/*
 * Ties a script gradient to its native counterpart and evaluates colours through it. Construct
 * must run before Evaluate, and Finalize ends the native value's life, so neither may be dropped
 * without the other.
 */
#include "ScriptApi/Rendering/Gradient.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void Gradient::Construct()
{
    RADIR_INTERNAL_CALL(void (*)(Gradient*), "RadirEngine.Gradient::Init()")(this);
}

void Gradient::Finalize()
{
    RADIR_INTERNAL_CALL(void (*)(Gradient*), "RadirEngine.Gradient::Cleanup()")(this);
}

Color Gradient::Evaluate(float time)
{
    // Zeroed first because the engine returns the colour through the pointer passed below.
    Color value {};
    INTERNAL_CALL_Evaluate(this, time, &value);
    return value;
}

void Gradient::INTERNAL_CALL_Evaluate(Gradient* self, float time, Color* value)
{
    RADIR_INTERNAL_CALL(void (*)(Gradient*, float, Color*),
        "RadirEngine.Gradient::INTERNAL_CALL_Evaluate(RadirEngine.Gradient,System.Single,RadirEngine.Color&)")
    (self, time, value);
}

RADIR_MANAGED_CLASS(Gradient, managed::Object, "RadirEngine", "Gradient")
{
    // Registered as a field so that it is part of the managed object's layout; no method here
    // reads it.
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(Evaluate);
}
} // namespace RadirEngine
