#include "ScriptApi/Math/Vector4.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Math/ValueHash.h"

namespace RadirEngine
{
void Vector4::Construct(float newX, float newY, float newZ, float newW)
{
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
}

float Vector4::get_Item(int32_t index)
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: RaiseComponentIndex("Vector4");
    }
}

void Vector4::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    case 2: z = value; break;
    case 3: w = value; break;
    default: RaiseComponentIndex("Vector4");
    }
}

managed::String* Vector4::ToString()
{
    return ScriptText::Format("({0:F2}, {1:F2}, {2:F2}, {3:F2})", BoxArguments(x, y, z, w));
}

int32_t Vector4::GetHashCode()
{
    return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2) ^ (FloatHash(w) >> 1);
}

bool Vector4::Equals(managed::Object* other)
{
    Vector4 value;
    if (!UnboxExactly(other, value))
        return false;
    return FloatEquals(x, value.x) && FloatEquals(y, value.y) && FloatEquals(z, value.z) && FloatEquals(w, value.w);
}

bool Vector4::op_Equality(Vector4 a, Vector4 b)
{
    return SquaredLengthOf(op_Subtraction(a, b)) < kVectorEqualityThreshold;
}

RADIR_MANAGED_STRUCT(Vector4, "RadirEngine", "Vector4")
{
    RADIR_FIELD(x);
    RADIR_FIELD(y);
    RADIR_FIELD(z);
    RADIR_FIELD(w);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_Item);
    RADIR_METHOD(set_Item);
    RADIR_METHOD(SquaredLength);
    RADIR_METHOD(ToString);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(DotProduct);
    RADIR_METHOD(SquaredLengthOf);
    RADIR_METHOD(ZeroVector);
    RADIR_METHOD(op_Subtraction);
    RADIR_METHOD(op_Division);
    RADIR_METHOD(op_Equality);
}
} // namespace RadirEngine
