#include "Runtime/Mono/ValueTypeCalls.h"

#include "Platform/ScriptingRuntime/Object.h"
#include "Runtime/CoreServices/Jobs/GlobalRandom.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Mono/Serialization/RectOffset.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
struct ScriptVector2
{
    float x;
    float y;
};

int32_t MathfNextPowerOfTwo(int32_t value)
{
    uint32_t v = uint32_t(value) - 1u;
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return int32_t(v + 1u);
}

void QuaternionInverse(const Quaternionf* rotation, Quaternionf* result)
{
    *result = Quaternionf(-rotation->x, -rotation->y, -rotation->z, rotation->w);
}

// A quaternion too short to normalise stands for no rotation.
void QuaternionToEulerRad(const Quaternionf* rotation, Vector3f* result)
{
    const float length = Magnitude(*rotation);
    const Quaternionf unit = length < 0.00001f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : Normalize(*rotation);
    *result = QuaternionToEuler(unit, kOrderZXY);
}

void QuaternionFromEulerRad(const Vector3f* euler, Quaternionf* result)
{
    *result = EulerToQuaternion(*euler, kOrderZXY);
}

uint32_t NextRandomWord()
{
    return GetGlobalRandom().Next();
}

float NextRandomUnit()
{
    return GetGlobalRandom().NextFloat();
}

float RandomRange(float min, float max)
{
    const float u = NextRandomUnit();
    return u * min + (1.0f - u) * max;
}

int32_t RandomRangeInt(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    const uint32_t r = NextRandomWord();
    if (min < max)
        return int32_t(uint32_t(min) + r % (uint32_t(max) - uint32_t(min)));
    return int32_t(uint32_t(min) - r % (uint32_t(min) - uint32_t(max)));
}

constexpr float kRandomTwoPi = std::bit_cast<float>(0x40C90FDBu);

void RandomUnitCircle(ScriptVector2* result)
{
    const float angle = (1.0f - NextRandomUnit()) * kRandomTwoPi;
    const float radius = std::sqrt(1.0f - NextRandomUnit());
    *result = {std::cos(angle) * radius, std::sin(angle) * radius};
}

void RandomOnUnitSphere(Vector3f* result)
{
    const float z = 1.0f - 2.0f * NextRandomUnit();
    const float angle = (1.0f - NextRandomUnit()) * kRandomTwoPi;
    const float s = std::sqrt(1.0f - z * z);
    *result = Vector3f(s * std::cos(angle), s * std::sin(angle), z);
}

RectOffset& RectOffsetOf(managed::Object* wrapper)
{
    return *ScriptingHandleToNative<RectOffset>(wrapper);
}

void RectOffsetInit(managed::Object* wrapper)
{
    if (wrapper == nullptr)
        RaiseNullReference("GetRef");
    ScriptingHandleInit<RectOffset>(wrapper);
}

void RectOffsetCleanup(managed::Object* wrapper)
{
    ScriptingHandleCleanup<RectOffset>(wrapper);
}

int32_t RectOffsetGetLeft(managed::Object* wrapper)
{
    return RectOffsetOf(wrapper).left;
}
int32_t RectOffsetGetRight(managed::Object* wrapper)
{
    return RectOffsetOf(wrapper).right;
}
int32_t RectOffsetGetTop(managed::Object* wrapper)
{
    return RectOffsetOf(wrapper).top;
}
int32_t RectOffsetGetBottom(managed::Object* wrapper)
{
    return RectOffsetOf(wrapper).bottom;
}
int32_t RectOffsetGetHorizontal(managed::Object* wrapper)
{
    // Wrapping as the scripts' own int sums do: a stored skin's insets may be anything.
    const RectOffset& record = RectOffsetOf(wrapper);
    return int32_t(uint32_t(record.left) + uint32_t(record.right));
}
int32_t RectOffsetGetVertical(managed::Object* wrapper)
{
    const RectOffset& record = RectOffsetOf(wrapper);
    return int32_t(uint32_t(record.top) + uint32_t(record.bottom));
}
void RectOffsetSetLeft(managed::Object* wrapper, int32_t value)
{
    RectOffsetOf(wrapper).left = value;
}
void RectOffsetSetRight(managed::Object* wrapper, int32_t value)
{
    RectOffsetOf(wrapper).right = value;
}
void RectOffsetSetTop(managed::Object* wrapper, int32_t value)
{
    RectOffsetOf(wrapper).top = value;
}
void RectOffsetSetBottom(managed::Object* wrapper, int32_t value)
{
    RectOffsetOf(wrapper).bottom = value;
}

struct ValueTypeCall
{
    const char* name;
    const void* function;
};
#define RADIR_VALUE_TYPE_CALL(Name, Function) {"RadirEngine." Name, reinterpret_cast<const void*>(&Function)}
const ValueTypeCall kValueTypeCalls[] = {
    RADIR_VALUE_TYPE_CALL("Mathf::NextPowerOfTwo", MathfNextPowerOfTwo),
    RADIR_VALUE_TYPE_CALL("Quaternion::INTERNAL_CALL_Inverse", QuaternionInverse),
    RADIR_VALUE_TYPE_CALL("Quaternion::INTERNAL_CALL_Internal_ToEulerRad", QuaternionToEulerRad),
    RADIR_VALUE_TYPE_CALL("Quaternion::INTERNAL_CALL_Internal_FromEulerRad", QuaternionFromEulerRad),
    RADIR_VALUE_TYPE_CALL("Random::Range", RandomRange),
    RADIR_VALUE_TYPE_CALL("Random::RandomRangeInt", RandomRangeInt),
    RADIR_VALUE_TYPE_CALL("Random::GetRandomUnitCircle", RandomUnitCircle),
    RADIR_VALUE_TYPE_CALL("Random::INTERNAL_get_onUnitSphere", RandomOnUnitSphere),
    RADIR_VALUE_TYPE_CALL("RectOffset::Init", RectOffsetInit),
    RADIR_VALUE_TYPE_CALL("RectOffset::Cleanup", RectOffsetCleanup),
    RADIR_VALUE_TYPE_CALL("RectOffset::get_left", RectOffsetGetLeft),
    RADIR_VALUE_TYPE_CALL("RectOffset::get_right", RectOffsetGetRight),
    RADIR_VALUE_TYPE_CALL("RectOffset::get_top", RectOffsetGetTop),
    RADIR_VALUE_TYPE_CALL("RectOffset::get_bottom", RectOffsetGetBottom),
    RADIR_VALUE_TYPE_CALL("RectOffset::get_horizontal", RectOffsetGetHorizontal),
    RADIR_VALUE_TYPE_CALL("RectOffset::get_vertical", RectOffsetGetVertical),
    RADIR_VALUE_TYPE_CALL("RectOffset::set_left", RectOffsetSetLeft),
    RADIR_VALUE_TYPE_CALL("RectOffset::set_right", RectOffsetSetRight),
    RADIR_VALUE_TYPE_CALL("RectOffset::set_top", RectOffsetSetTop),
    RADIR_VALUE_TYPE_CALL("RectOffset::set_bottom", RectOffsetSetBottom),
};
#undef RADIR_VALUE_TYPE_CALL
} // namespace

void RegisterValueTypeCalls()
{
    for (const ValueTypeCall& call : kValueTypeCalls)
        ScriptingAddInternalCall(call.name, call.function);
}
