/*
 * Evaluates keyframe curves of floats, vectors and quaternions as cubic Hermite segments.
 * Evaluation finds the two keys around a time, turns them into polynomial coefficients in a cache
 * and samples that; EvaluateWithoutCache computes the value directly instead. The regular and the
 * clamped evaluation each have their own cache, whose index also serves as the starting point of
 * the next search. The searches need keys in ascending time order, and every change to keys or
 * wrap modes must invalidate both caches.
 */
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

#include "Runtime/CoreServices/Math/FloatUtilities.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// These overloads let the template code divide any value type by a number; the quaternion one
// works per component and does not normalise.
float Divide(float v, float s)
{
    return v / s;
}
Vector3f Divide(const Vector3f& v, float s)
{
    return v / s;
}
Quaternionf Divide(const Quaternionf& q, float s)
{
    return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s);
}

bool IsFiniteValue(float v)
{
    return std::isfinite(v);
}
bool IsFiniteValue(const Vector3f& v)
{
    return IsFinite(v);
}
bool IsFiniteValue(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Components of a segment made steps by a +infinity slope on either side (only +infinity counts).
// Floats and vectors decide per component; quaternions all together, since a partly stepped
// rotation means nothing.
unsigned StepMask(const Keyframe& k1, const Keyframe& k2)
{
    return (k1.outSlope == kInfinity || k2.inSlope == kInfinity) ? 1u : 0u;
}
// Bit i stands for component i: an infinite slope on y alone gives mask 2, and x and z stay
// smooth.
unsigned StepMask(const KeyframeTpl<Vector3f>& k1, const KeyframeTpl<Vector3f>& k2)
{
    unsigned mask = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (k1.outSlope[i] == kInfinity || k2.inSlope[i] == kInfinity)
            mask |= 1u << i;
    }
    return mask;
}
unsigned StepMask(const KeyframeTpl<Quaternionf>& k1, const KeyframeTpl<Quaternionf>& k2)
{
    for (int i = 0; i < 4; ++i)
    {
        if (k1.outSlope[i] == kInfinity || k2.inSlope[i] == kInfinity)
            return 0xFu;
    }
    return 0u;
}

// Copies the components of source selected by the step mask into target.
void SelectComponents(float& target, float source, unsigned mask)
{
    if (mask != 0)
        target = source;
}
void SelectComponents(Vector3f& target, const Vector3f& source, unsigned mask)
{
    for (int i = 0; i < 3; ++i)
    {
        if (mask & (1u << i))
            target[i] = source[i];
    }
}
void SelectComponents(Quaternionf& target, const Quaternionf& source, unsigned mask)
{
    if (mask != 0)
        target = source;
}
} // namespace

// Refills the evaluation cache for t and samples it. Ping-pong outside the keys and NaN go to
// EvaluateWithoutCache: a mirrored segment is not a shifted copy of the original, so a time offset
// cannot describe it.
template<typename T> T AnimationCurveTpl<T>::EvaluateAndCache(float t)
{
    const int count = GetKeyCount();
    if (count == 1)
        return m_Curve[0].value;
    if (count == 0)
        return CurveZero<T>();

    const float begin = m_Curve[0].time;
    const float end = m_Curve[count - 1].time;
    int lhs, rhs;
    // The end itself counts as outside: in repeat mode it wraps to the first key.
    if (t >= end)
    {
        if (m_PostInfinity == kInternalWrapModeClamp)
        {
            SetConstantCache(m_EvaluationCache, end, kInfinity, m_Curve[count - 1].value);
            m_EvaluationCache.index = count - 1;
        }
        else if (m_PostInfinity == kInternalWrapModeRepeat)
        {
            const float length = end - begin;
            // With keys from 0 to 2, t = 5 wraps to 1 and the offset is 4, so a segment from 0 to
            // 2 is cached as 4 to 6. The clamp catches rounding that leaves the range.
            const float wrapped = Clamp(begin + ((t - begin) - length * std::floor((t - begin) / length)), begin, end);
            FindIndexForSampling(m_EvaluationCache, wrapped, lhs, rhs);
            // Offset so that the cache covers the repetition that holds t.
            CalculateCacheData(m_EvaluationCache, lhs, rhs, t - wrapped);
        }
        else
        {
            return EvaluateWithoutCache(t);
        }
    }
    else if (t >= begin)
    {
        FindIndexForSampling(m_EvaluationCache, t, lhs, rhs);
        CalculateCacheData(m_EvaluationCache, lhs, rhs, 0.0f);
    }
    else if (t < begin)
    {
        if (m_PreInfinity == kInternalWrapModeClamp)
        {
            // Starting 1000 before t lets the constant span hold earlier times too: t = -5 with a
            // first key at 0 gives -1005 to 0.
            SetConstantCache(m_EvaluationCache, t - 1000.0f, begin, m_Curve[0].value);
            m_EvaluationCache.index = 0;
        }
        else if (m_PreInfinity == kInternalWrapModeRepeat)
        {
            const float length = end - begin;
            // The floor rounds down for negative times as well: with keys from 0 to 2, t = -1
            // gives 1 and an offset of -2.
            const float wrapped = begin + ((t - begin) - length * std::floor((t - begin) / length));
            FindIndexForSampling(m_EvaluationCache, wrapped, lhs, rhs);
            CalculateCacheData(m_EvaluationCache, lhs, rhs, t - wrapped);
        }
        else
        {
            return EvaluateWithoutCache(t);
        }
    }
    else
    {
        // NaN: no segment holds it, and nothing is cached.
        return EvaluateWithoutCache(t);
    }
    return m_EvaluationCache.Evaluate(t);
}

// Holds the first and last values outside the keys, whatever the wrap modes say. It has a cache of
// its own because the same time can give another value in EvaluateAndCache.
template<typename T> T AnimationCurveTpl<T>::EvaluateClamp(float t)
{
    const int count = GetKeyCount();
    if (count == 1)
        return m_Curve[0].value;
    // Tested before the keys are looked at, so a cache left valid after a key change would answer
    // with the old curve.
    if (m_ClampCache.Contains(t))
        return m_ClampCache.Evaluate(t);
    if (count == 0)
        return CurveZero<T>();

    const float begin = m_Curve[0].time;
    const float end = m_Curve[count - 1].time;
    if (t > end)
    {
        SetConstantCache(m_ClampCache, end, kInfinity, m_Curve[count - 1].value);
        m_ClampCache.index = count - 1;
    }
    else if (t < begin)
    {
        SetConstantCache(m_ClampCache, t - 1000.0f, begin, m_Curve[0].value);
        m_ClampCache.index = 0;
    }
    else
    {
        int lhs, rhs;
        FindIndexForSampling(m_ClampCache, t, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return m_ClampCache.Evaluate(t);
}

// Leaves both caches unchanged and reads only the index of the evaluation cache as a search hint.
template<typename T> T AnimationCurveTpl<T>::EvaluateWithoutCache(float t) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return CurveZero<T>();
    if (count == 1)
        return m_Curve[0].value;

    const float wrapped = WrapTime(t);
    int lhs, rhs;
    FindIndexForSampling(m_EvaluationCache, wrapped, lhs, rhs);
    const KeyframeType& k1 = m_Curve[lhs];
    const KeyframeType& k2 = m_Curve[rhs];

    const float dx = k2.time - k1.time;
    // On the last key both indices are the same and dx is 0; s = 0 then yields that key's value.
    const float s = dx != 0.0f ? (wrapped - k1.time) / dx : 0.0f;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: at s = 0.5 each key value counts 0.5, the left slope 0.125 * dx and the
    // right slope -0.125 * dx.
    T value = k1.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + k1.outSlope * ((s3 - 2.0f * s2 + s) * dx)
        + k2.inSlope * ((s3 - s2) * dx) + k2.value * (3.0f * s2 - 2.0f * s3);

    // An infinite slope has made these components infinite or NaN; they take the left key's value,
    // which holds until the next key.
    SelectComponents(value, k1.value, StepMask(k1, k2));
    return value;
}

// Writes the segment as a cubic in the time since its first key, highest power first. Values 0 at
// time 0 and 4 at time 2 with flat slopes give -1, 3, 0, 0: at 1 that is 2, and at 2 it is 4. The
// offset moves only the time span, not the shape.
template<typename T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const KeyframeType& k1 = m_Curve[lhs];
    const KeyframeType& k2 = m_Curve[rhs];
    // Keys closer than this would blow the coefficients up.
    const float dx = std::max(k2.time - k1.time, 0.0001f);
    const T dy = k2.value - k1.value;
    const T& m1 = k1.outSlope;
    const T& m2 = k2.inSlope;

    cache.index = lhs;
    cache.time = k1.time + timeOffset;
    cache.timeEnd = k2.time + timeOffset;
    cache.coefficients[0] = Divide(m1 * dx + m2 * dx - dy * 2.0f, dx * dx * dx);
    cache.coefficients[1] = Divide(dy * 3.0f - m1 * (2.0f * dx) - m2 * dx, dx * dx);
    cache.coefficients[2] = m1;
    cache.coefficients[3] = k1.value;

    const unsigned steps = StepMask(k1, k2);
    // Zeroing the three upper coefficients removes the infinities and NaN an infinite slope put
    // there and leaves the constant left value.
    if (steps != 0)
    {
        const T zero = CurveZero<T>();
        for (int c = 0; c < 3; ++c)
            SelectComponents(cache.coefficients[c], zero, steps);
        SelectComponents(cache.coefficients[3], k1.value, steps);
    }
}

// Leaves the cache's index alone; the callers set it to the end key they clamp to.
template<typename T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, float time, float timeEnd, const T& value) const
{
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.coefficients[0] = cache.coefficients[1] = cache.coefficients[2] = CurveZero<T>();
    cache.coefficients[3] = value;
}

// Finds the keys around t, with lhs the last key at or before it. There must be at least one key.
// At or after the last key both indices name that key.
template<typename T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const
{
    const int count = GetKeyCount();
    const int hint = cache.index;
    // The index may come from an invalidated cache or a longer curve, so it is checked before use.
    if (hint >= 0 && hint < count)
    {
        // A query usually lands in the cached segment's neighbours: try up to three either way.
        if (t > m_Curve[hint].time)
        {
            for (int i = 0; i < 3; ++i)
            {
                const int next = hint + i + 1;
                // Each failed test shows that t is not before that key, so the first success is
                // the right segment: with keys at 0 to 5, hint 1 and t = 3.5 give 3 and 4.
                if (next < count && t < m_Curve[next].time)
                {
                    lhs = hint + i;
                    rhs = next;
                    return;
                }
            }
        }
        else
        {
            for (int i = 0; i < 3; ++i)
            {
                const int candidate = hint - i;
                if (candidate >= 0 && t >= m_Curve[candidate].time)
                {
                    lhs = candidate;
                    rhs = std::min(candidate + 1, count - 1);
                    return;
                }
            }
        }
    }

    const KeyframeType* first = m_Curve.begin();
    // Finds the first key strictly after t, so a time exactly on a key belongs to the segment
    // starting there: with keys at 0, 1 and 2, t = 1 gives 1 and 2.
    const KeyframeType* above = std::upper_bound(
        first, m_Curve.end(), t, [](float time, const KeyframeType& key) { return time < key.time; });
    const int index = static_cast<int>(above - first);
    // Rounding in the wrap can leave t a hair before the first key; stay inside the keys.
    lhs = std::max(index - 1, 0);
    rhs = std::min(index, count - 1);
}

// Maps a time outside the keys into their range by the wrap mode of that side. Times within the
// range, both ends included, and NaN come back unchanged.
template<typename T> float AnimationCurveTpl<T>::WrapTime(float t) const
{
    const int count = GetKeyCount();
    if (count == 0)
        return t;
    const float begin = m_Curve[0].time;
    const float end = m_Curve[count - 1].time;
    InternalWrapMode mode;
    if (t < begin)
        mode = m_PreInfinity;
    else if (t > end)
        mode = m_PostInfinity;
    else
        return t;

    const float length = end - begin;
    const float d = t - begin;
    switch (mode)
    {
    case kInternalWrapModeRepeat:
        return begin + d - length * std::floor(d / length);
    case kInternalWrapModePingPong:
        // The period is twice the length, and the distance from its middle folds the second half
        // back: with keys from 0 to 2, t = 2.5 gives 1.5.
        return begin + (length - std::fabs(d - 2.0f * length * std::floor(d / (2.0f * length)) - length));
    default:
        return t < begin ? begin : end;
    }
}

template<typename T> void AnimationCurveTpl<T>::InvalidateCache()
{
    m_EvaluationCache.Invalidate();
    m_ClampCache.Invalidate();
}

template<typename T> std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    // The reversed range of an empty curve is neutral when ranges are merged by minimum and
    // maximum.
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve.front().time, m_Curve.back().time};
}

// Keeps the keys sorted and their times unique. With keys at 0 and 2, adding 1 returns index 1,
// while adding 2 returns -1 and changes nothing.
template<typename T> int AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    InvalidateCache();
    const KeyframeType* position = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
        [](const KeyframeType& existing, float time) { return existing.time < time; });
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    // Taken before the insertion, which may move the array and leave the pointer dangling.
    const int index = static_cast<int>(position - m_Curve.begin());
    m_Curve.insert(position, key);
    return index;
}

// Removes the half-open range from first to last, cut to the existing keys: -1 and 2 remove keys 0
// and 1, and an empty or reversed range removes nothing.
template<typename T> void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    InvalidateCache();
    first = std::max(first, 0);
    last = std::min(last, GetKeyCount());
    if (first < last)
        m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
}

// Slopes are not checked, because an infinite slope is the valid mark of a step.
template<typename T> void AnimationCurveTpl<T>::DropNonFiniteKeys()
{
    InvalidateCache();
    KeyframeType* kept = std::remove_if(m_Curve.begin(), m_Curve.end(),
        [](const KeyframeType& key) { return !std::isfinite(key.time) || !IsFiniteValue(key.value); });
    m_Curve.erase(kept, m_Curve.end());
}

// Slopes are value per time, so they shrink as time stretches: factor 2 turns slope 4 into 2. The
// factor must be positive, since a negative one would reverse the key order.
template<typename T> void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    InvalidateCache();
    for (KeyframeType& key : m_Curve)
    {
        key.time *= factor;
        key.inSlope = Divide(key.inSlope, factor);
        key.outSlope = Divide(key.outSlope, factor);
    }
}

// Takes the keys as they are, without sorting or removing duplicates; the caller provides them in
// ascending time order.
template<typename T> void AnimationCurveTpl<T>::Assign(const KeyframeType* begin, const KeyframeType* end)
{
    InvalidateCache();
    m_Curve.assign(begin, end);
}

// A cached span outside the keys was built for the old mode, so it has to go.
template<typename T> void AnimationCurveTpl<T>::SetPreInfinity(InternalWrapMode mode)
{
    InvalidateCache();
    m_PreInfinity = mode;
}

template<typename T> void AnimationCurveTpl<T>::SetPostInfinity(InternalWrapMode mode)
{
    InvalidateCache();
    m_PostInfinity = mode;
}

// The member bodies exist only in this source file, so a further value type needs its own
// instantiation here and its own overloads of the helpers above.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
