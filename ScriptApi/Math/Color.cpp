/*
 * Constructs colours, prints and compares them, and blends two of them, then registers the type
 * for scripts. Components are stored as given; Interpolate limits its weight, not the colours.
 */
#include "ScriptApi/Math/Color.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/ValueHash.h"

namespace RadirEngine
{
void Color::Construct(float red, float green, float blue, float alpha)
{
    r = red;
    g = green;
    b = blue;
    a = alpha;
}

void Color::ConstructOpaque(float red, float green, float blue)
{
    Construct(red, green, blue, 1.0f);
}

managed::String* Color::ToString()
{
    return ScriptText::Format("Color({0:F3}, {1:F3}, {2:F3}, {3:F3})", BoxArguments(r, g, b, a));
}

bool Color::Equals(managed::Object* other)
{
    Color value;
    if (!UnboxExactly(other, value))
        return false;
    return FloatEquals(r, value.r) && FloatEquals(g, value.g) && FloatEquals(b, value.b) && FloatEquals(a, value.a);
}

// Alpha blends like the other components. A weight outside 0 to 1 is clamped, so t = 3 ends at the
// second colour; 0.2 to 0.6 with t = 0.25 gives 0.3. A NaN weight passes the clamp and makes the
// result NaN.
Color Color::Interpolate(Color from, Color to, float t)
{
    t = Mathf::ClampUnit(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
        from.a + (to.a - from.a) * t};
}

RADIR_MANAGED_STRUCT(Color, "RadirEngine", "Color")
{
    RADIR_FIELD(r);
    RADIR_FIELD(g);
    RADIR_FIELD(b);
    RADIR_FIELD(a);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructOpaque);
    RADIR_METHOD(ToString);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(Interpolate);
    RADIR_METHOD(OpaqueRed);
    RADIR_METHOD(OpaqueWhite);
    RADIR_METHOD(OpaqueBlack);
    RADIR_METHOD(WarmYellow);
    RADIR_METHOD(MidGrey);
    RADIR_METHOD(FullyTransparent);
    RADIR_METHOD(op_Multiply);
    RADIR_METHOD(op_Equality);
    // Both conversions share one script name; their parameter and return types tell them apart.
    RADIR_METHOD_AS("op_Implicit", &Color::ToVector4);
    RADIR_METHOD_AS("op_Implicit", &Color::FromVector4);
}
} // namespace RadirEngine
