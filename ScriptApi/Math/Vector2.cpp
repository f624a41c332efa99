/*
 * Implements the two-component vector and registers it for scripts. Lengths feed normalisation,
 * and normalised vectors feed the angle calculation, so the treatment of very short vectors
 * carries through to angles. Two kinds of equality live side by side: Equals compares components
 * exactly and agrees with the hash's use of raw components, while the operators accept a small
 * distance.
 */
#include "ScriptApi/Math/Vector2.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/ValueHash.h"
#include "ScriptApi/Math/Vector3.h"

#include <cmath>

namespace RadirEngine
{
void Vector2::Construct(float newX, float newY)
{
    x = newX;
    y = newY;
}

float Vector2::get_Item(int32_t index)
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    // Needs no return after it, since RaiseComponentIndex is declared noreturn.
    default: RaiseComponentIndex("Vector2");
    }
}

void Vector2::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    default: RaiseComponentIndex("Vector2");
    }
}

void Vector2::MakeUnit()
{
    // Measured once before the assignment overwrites the components. (3, 4) has length 5 and
    // becomes (0.6, 0.8); a NaN length fails the comparison and gives the zero vector.
    const float length = Length();
    *this = length > kNormalizeEpsilon ? op_Division(*this, length) : ZeroVector();
}

Vector2 Vector2::GetUnitVector()
{
    Vector2 unit = *this;
    unit.MakeUnit();
    return unit;
}

float Vector2::Length()
{
    return std::sqrt(x * x + y * y);
}

float Vector2::SquaredLength()
{
    return x * x + y * y;
}

managed::String* Vector2::ToString()
{
    return ScriptText::Format("({0:F2}, {1:F2})", BoxArguments(x, y));
}

int32_t Vector2::GetHashCode()
{
    // Without the shift, equal components would cancel to 0; with it, (1, 1) gives 0xC1800000.
    return FloatHash(x) ^ (FloatHash(y) << 2);
}

bool Vector2::Equals(managed::Object* other)
{
    Vector2 value;
    if (!UnboxExactly(other, value))
        return false;
    return FloatEquals(x, value.x) && FloatEquals(y, value.y);
}

Vector2 Vector2::Interpolate(Vector2 a, Vector2 b, float t)
{
    t = Mathf::ClampUnit(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float Vector2::AngleBetween(Vector2 from, Vector2 to)
{
    const float dot = DotProduct(from.GetUnitVector(), to.GetUnitVector());
    // Rounding can push the dot product slightly past 1, where acos would return NaN, hence the
    // clamp. The angle is unsigned, 0 to 180 degrees; a zero vector gives dot 0 and so 90.
    return std::acos(Mathf::ClampFloat(dot, -1.0f, 1.0f)) * 57.29578f;
}

// Points 0.000005 apart are equal (squared 2.5e-11), points 0.00002 apart are not (4e-10).
bool Vector2::op_Equality(Vector2 a, Vector2 b)
{
    return SquaredLengthOf(op_Subtraction(a, b)) < kVectorEqualityThreshold;
}

bool Vector2::op_Inequality(Vector2 a, Vector2 b)
{
    // Spelled out rather than negating op_Equality, which would turn a NaN into true.
    return SquaredLengthOf(op_Subtraction(a, b)) >= kVectorEqualityThreshold;
}

Vector2 Vector2::FromVector3(Vector3 v)
{
    return {v.x, v.y};
}

Vector3 Vector2::ToVector3(Vector2 v)
{
    return {v.x, v.y, 0.0f};
}

RADIR_MANAGED_STRUCT(Vector2, "RadirEngine", "Vector2")
{
    RADIR_FIELD(x);
    RADIR_FIELD(y);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_Item);
    RADIR_METHOD(set_Item);
    RADIR_METHOD(MakeUnit);
    RADIR_METHOD(GetUnitVector);
    RADIR_METHOD(Length);
    RADIR_METHOD(SquaredLength);
    RADIR_METHOD(ComputeSquaredLength);
    RADIR_METHOD(ToString);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(Interpolate);
    RADIR_METHOD(ComponentProduct);
    RADIR_METHOD(DotProduct);
    RADIR_METHOD(SquaredLengthOf);
    RADIR_METHOD(AngleBetween);
    RADIR_METHOD(ZeroVector);
    RADIR_METHOD(OneVector);
    RADIR_METHOD(UpVector);
    RADIR_METHOD(RightVector);
    RADIR_METHOD(op_Addition);
    RADIR_METHOD(op_Subtraction);
    RADIR_METHOD(op_UnaryNegation);
    RADIR_METHOD(op_Multiply);
    RADIR_METHOD(op_Division);
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
    // Both conversions share one managed name and differ in their types; going to Vector2 drops z,
    // and coming back sets it to 0.
    RADIR_METHOD_AS("op_Implicit", &Vector2::FromVector3);
    RADIR_METHOD_AS("op_Implicit", &Vector2::ToVector3);
}
} // namespace RadirEngine
