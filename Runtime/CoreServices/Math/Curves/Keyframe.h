#pragma once

#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

// The zero of a curve's value type; for quaternions all four components are zero, not identity.
template<typename T> inline T CurveZero()
{
    return T();
}
template<> inline Quaternionf CurveZero<Quaternionf>()
{
    return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
}

// One key of a curve: the value at a time and the slopes on either side. A +infinity slope makes
// the segment it bounds a step.
template<typename T> struct KeyframeTpl
{
    float time = 0.0f;
    T value = CurveZero<T>();
    T inSlope = CurveZero<T>();
    T outSlope = CurveZero<T>();

    KeyframeTpl() = default;
    KeyframeTpl(float inTime, const T& inValue)
        : time(inTime)
        , value(inValue)
    {
    }
};

using Keyframe = KeyframeTpl<float>;

static_assert(sizeof(KeyframeTpl<float>) == 16);
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40);
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52);
