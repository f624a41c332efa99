#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Curves/Keyframe.h"

#include <cstdint>
#include <limits>
#include <utility>

// How a curve continues before its first key (pre) and after its last (post).
enum InternalWrapMode : int32_t
{
    kInternalWrapModePingPong = 0,
    kInternalWrapModeRepeat = 1,
    kInternalWrapModeClamp = 2,
};

// The cubic of one segment, shifted by a whole number of repetitions: a query t with
// time <= t < timeEnd is constant + u (linear + u (quadratic + u cubic)), u = t - time.
template<typename T> struct AnimationCurveCache
{
    int32_t index = 0;
    float time = std::numeric_limits<float>::infinity();
    float timeEnd = std::numeric_limits<float>::infinity();
    T coefficients[4] = {CurveZero<T>(), CurveZero<T>(), CurveZero<T>(), CurveZero<T>()}; // cubic first

    void Invalidate() { *this = AnimationCurveCache(); }
    bool Contains(float t) const { return time <= t && t < timeEnd; }
    T Evaluate(float t) const
    {
        const float u = t - time;
        return coefficients[3] + (coefficients[2] + (coefficients[1] + coefficients[0] * u) * u) * u;
    }
};

// Cubic Hermite segments between keys sorted by unique times. Evaluation keeps the coefficients
// of the last segment it used, so repeated queries inside one segment cost one cubic; that cache
// makes Evaluate and EvaluateClamp unsafe to call on one curve from two threads at once.
template<typename T> struct AnimationCurveTransfer;

template<typename T> class AnimationCurveTpl
{
public:
    using KeyframeType = KeyframeTpl<T>;
    using Cache = AnimationCurveCache<T>;

    AnimationCurveTpl()
        : m_Curve(kMemAnimation)
    {
    }

    T Evaluate(float t)
    {
        if (m_EvaluationCache.Contains(t))
            return m_EvaluationCache.Evaluate(t);
        return EvaluateAndCache(t);
    }
    // Constant outside the keys, whatever the wrap modes.
    T EvaluateClamp(float t);
    // Wraps the time and evaluates the Hermite basis directly; the caches are left alone.
    T EvaluateWithoutCache(float t) const;

    void InvalidateCache();
    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    // The index of the inserted key, or -1 (nothing inserted) when a key has exactly that time.
    int AddKey(const KeyframeType& key);
    // Erases keys [first, last).
    void RemoveKeys(int first, int last);
    void DropNonFiniteKeys();
    // Times multiplied by factor, slopes divided by it.
    void ScaleTime(float factor);
    // Replaces the keys; they must be sorted by unique times.
    void Assign(const KeyframeType* begin, const KeyframeType* end);

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const KeyframeType& GetKey(int index) const { return m_Curve[index]; }
    const dynamic_array<KeyframeType>& GetKeys() const { return m_Curve; }

    InternalWrapMode GetPreInfinity() const { return m_PreInfinity; }
    InternalWrapMode GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(InternalWrapMode mode);
    void SetPostInfinity(InternalWrapMode mode);
    int32_t GetRotationOrder() const { return m_RotationOrder; }
    void SetRotationOrder(int32_t order) { m_RotationOrder = order; }

    // Serialized as "AnimationCurve"; each transfer kind has its own specialisation, declared in
    // Runtime/Serialization/AnimationCurveTransfer.h.
    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // The pair of keys (lhs, rhs) around t, trying the neighbours of the cache's segment first.
    void FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const;
    // t moved into [first time, last time] by the pre- or post-wrap mode.
    float WrapTime(float t) const;
    // The cubic between keys index and index + 1, u measured from key index's time; for callers
    // that keep their own fast form of a short curve.
    Cache BuildSegmentCache(int index) const
    {
        Cache cache;
        CalculateCacheData(cache, index, index + 1, 0.0f);
        return cache;
    }

private:
    // The stored form reads the keys in place (Runtime/Serialization/AnimationCurveTransfer.h).
    friend struct AnimationCurveTransfer<T>;

    T EvaluateAndCache(float t);
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    void SetConstantCache(Cache& cache, float time, float timeEnd, const T& value) const;

    Cache m_EvaluationCache;
    Cache m_ClampCache;
    dynamic_array<KeyframeType> m_Curve;
    InternalWrapMode m_PreInfinity = kInternalWrapModeClamp;
    InternalWrapMode m_PostInfinity = kInternalWrapModeClamp;
    int32_t m_RotationOrder = 4;
};

using AnimationCurve = AnimationCurveTpl<float>;
using AnimationCurveVector3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuaternion = AnimationCurveTpl<Quaternionf>;

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
