/*
 * Implements the three-component vector and registers it for scripts. Most operations reduce to
 * the squared length and dot product: length is the root of the former, distance is the length of
 * a difference, and angles come from the dot product of unit vectors. Very short inputs are
 * replaced by the zero vector before a division could blow up. Operators compare by distance,
 * whereas Equals compares exactly.
 */
#include "ScriptApi/Math/Vector3.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/ValueHash.h"

#include <cmath>

namespace RadirEngine
{
void Vector3::Construct(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
}

void Vector3::Construct2(float newX, float newY)
{
    Construct(newX, newY, 0.0f);
}

float Vector3::get_Item(int32_t index)
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: RaiseComponentIndex("Vector3");
    }
}

void Vector3::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    case 2: z = value; break;
    // Raises before any component is written, so a bad index leaves the vector as it was.
    default: RaiseComponentIndex("Vector3");
    }
}

managed::String* Vector3::ToString()
{
    return ScriptText::Format("({0:F2}, {1:F2}, {2:F2})", BoxArguments(x, y, z));
}

int32_t Vector3::GetHashCode()
{
    // Each component is shifted differently so that swapped or equal values do not simply cancel:
    // (1, 1, 1) gives 0xCE600000.
    return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2);
}

bool Vector3::Equals(managed::Object* other)
{
    Vector3 value;
    if (!UnboxExactly(other, value))
        return false;
    return FloatEquals(x, value.x) && FloatEquals(y, value.y) && FloatEquals(z, value.z);
}

Vector3 Vector3::Interpolate(Vector3 a, Vector3 b, float t)
{
    return InterpolateUnclamped(a, b, Mathf::ClampUnit(t));
}

// Values of t outside 0 to 1 extrapolate: from 2 to 6 with t = 1.5 gives 8. With t = 1 rounding
// may leave the result slightly off b.
Vector3 Vector3::InterpolateUnclamped(Vector3 a, Vector3 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::UnitVectorOf(Vector3 v)
{
    const float length = LengthOf(v);
    // A NaN length also fails this comparison and yields the zero vector.
    return length > kNormalizeEpsilon ? op_Division(v, length) : ZeroVector();
}

Vector3 Vector3::ProjectOnto(Vector3 vector, Vector3 onNormal)
{
    // Dividing by the squared length means onNormal need not be a unit vector. Projecting (3, 4,
    // 0) onto (2, 0, 0) gives dot 6 and squared length 4, so (12, 0, 0) / 4 = (3, 0, 0). The test
    // below avoids dividing by zero.
    const float squared = SquaredLengthOf(onNormal);
    if (squared < Mathf::Epsilon)
        return ZeroVector();
    return op_Division(op_Multiply(onNormal, DotProduct(vector, onNormal)), squared);
}

float Vector3::AngleBetween(Vector3 from, Vector3 to)
{
    const float dot = DotProduct(UnitVectorOf(from), UnitVectorOf(to));
    // The clamp keeps rounding from taking acos out of its domain. Perpendicular vectors give 90
    // degrees, and so does a zero-length input, whose dot product is 0.
    return std::acos(Mathf::ClampFloat(dot, -1.0f, 1.0f)) * 57.29578f;
}

float Vector3::DistanceBetween(Vector3 a, Vector3 b)
{
    return LengthOf(op_Subtraction(a, b));
}

float Vector3::LengthOf(Vector3 v)
{
    return std::sqrt(SquaredLengthOf(v));
}

// Works per component, so the result may equal neither input: (1, 5, 3) and (4, 2, 6) give (1, 2,
// 3).
Vector3 Vector3::ComponentMin(Vector3 a, Vector3 b)
{
    return {Mathf::MinFloat(a.x, b.x), Mathf::MinFloat(a.y, b.y), Mathf::MinFloat(a.z, b.z)};
}

Vector3 Vector3::ComponentMax(Vector3 a, Vector3 b)
{
    return {Mathf::MaxFloat(a.x, b.x), Mathf::MaxFloat(a.y, b.y), Mathf::MaxFloat(a.z, b.z)};
}

bool Vector3::op_Equality(Vector3 a, Vector3 b)
{
    // Matching infinite components subtract to NaN, so this answers false where Equals answers
    // true.
    return SquaredLengthOf(op_Subtraction(a, b)) < kVectorEqualityThreshold;
}

bool Vector3::op_Inequality(Vector3 a, Vector3 b)
{
    return SquaredLengthOf(op_Subtraction(a, b)) >= kVectorEqualityThreshold;
}

RADIR_MANAGED_STRUCT(Vector3, "RadirEngine", "Vector3")
{
    RADIR_FIELD(x);
    RADIR_FIELD(y);
    RADIR_FIELD(z);
    RADIR_CONSTRUCTOR(Construct);
    // The two-argument constructor, which sets z to 0.
    RADIR_CONSTRUCTOR(Construct2);
    RADIR_METHOD(get_Item);
    RADIR_METHOD(set_Item);
    RADIR_METHOD(GetUnitVector);
    RADIR_METHOD(SquaredLength);
    RADIR_METHOD(ToString);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(Interpolate);
    RADIR_METHOD(InterpolateUnclamped);
    RADIR_METHOD(ComponentProduct);
    RADIR_METHOD(UnitVectorOf);
    RADIR_METHOD(DotProduct);
    RADIR_METHOD(ProjectOnto);
    RADIR_METHOD(AngleBetween);
    RADIR_METHOD(DistanceBetween);
    RADIR_METHOD(LengthOf);
    RADIR_METHOD(SquaredLengthOf);
    RADIR_METHOD(ComponentMin);
    RADIR_METHOD(ComponentMax);
    RADIR_METHOD(ZeroVector);
    RADIR_METHOD(OneVector);
    RADIR_METHOD(ForwardVector);
    RADIR_METHOD(BackVector);
    RADIR_METHOD(UpVector);
    RADIR_METHOD(DownVector);
    RADIR_METHOD(LeftVector);
    RADIR_METHOD(RightVector);
    RADIR_METHOD(op_Addition);
    RADIR_METHOD(op_Subtraction);
    RADIR_METHOD(op_UnaryNegation);
    RADIR_METHOD(op_Multiply);
    // Lets scripts write the scalar on either side of the vector, as a second overload of the same
    // operator.
    RADIR_METHOD_AS("op_Multiply", &Vector3::op_MultiplyScalarFirst);
    RADIR_METHOD(op_Division);
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
}
} // namespace RadirEngine
