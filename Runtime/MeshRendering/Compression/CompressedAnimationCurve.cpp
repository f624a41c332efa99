#include "Runtime/MeshRendering/Compression/CompressedAnimationCurve.h"

#include <algorithm>

namespace
{
void AppendComponents(dynamic_array<float>& out, const Quaternionf& q)
{
    out.push_back(q.x);
    out.push_back(q.y);
    out.push_back(q.z);
    out.push_back(q.w);
}

Quaternionf QuaternionAt(const dynamic_array<float>& floats, size_t first)
{
    return Quaternionf(floats[first], floats[first + 1], floats[first + 2], floats[first + 3]);
}
} // namespace

void CompressedAnimationCurve::CompressQuatCurve(const CoreString& path, const AnimationCurveQuaternion& curve)
{
    const auto& keys = curve.GetKeys();
    const uint32_t count = uint32_t(keys.size());
    const float origin = count > 0 ? std::min(0.0f, keys[0].time) : 0.0f;

    dynamic_array<uint32_t> times(kMemTempAlloc);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    times.reserve(count);
    values.reserve(count);
    uint32_t previous = 0;
    bool sameSlopes = true;
    for (const auto& key : keys)
    {
        const uint32_t hundredths = uint32_t(std::max(0.0f, (key.time - origin) * 100.0f));
        times.push_back(hundredths - std::min(previous, hundredths));
        previous = hundredths;
        values.push_back(key.value);
        const Quaternionf& in = key.inSlope;
        const Quaternionf& out = key.outSlope;
        sameSlopes = sameSlopes && in.x == out.x && in.y == out.y && in.z == out.z && in.w == out.w;
    }

    dynamic_array<float> slopes(kMemTempAlloc);
    slopes.reserve(size_t(count) * (sameSlopes ? 4 : 8));
    for (const auto& key : keys)
        AppendComponents(slopes, key.inSlope);
    if (!sameSlopes)
    {
        for (const auto& key : keys)
            AppendComponents(slopes, key.outSlope);
    }

    m_Path = path;
    m_Times.PackInts(times.data(), count);
    m_Values.PackQuats(values.data(), count);
    m_Slopes.PackFloats(slopes.data(), uint32_t(slopes.size()), kSlopeBits);
    m_PreInfinity = curve.GetPreInfinity();
    m_PostInfinity = curve.GetPostInfinity();
}

void CompressedAnimationCurve::DecompressQuatCurve(AnimationCurveQuaternion& curve) const
{
    const uint32_t count = m_Times.m_NumItems;
    dynamic_array<uint32_t> times(size_t(count), kMemTempAlloc);
    m_Times.UnpackInts(times.data());
    dynamic_array<KeyframeTpl<Quaternionf>> keys(size_t(count), kMemTempAlloc);
    double time = 0.0;
    for (uint32_t i = 0; i < count; ++i)
    {
        time += double(times[i]);
        keys[i].time = float(time * 0.01);
    }

    dynamic_array<Quaternionf> values(size_t(count), kMemTempAlloc);
    const uint32_t valueCount = m_Values.UnpackQuats(values.data(), count);
    for (uint32_t i = 0; i < valueCount; ++i)
        keys[i].value = values[i];

    // Packed at width 0 any count costs no bytes: only what the keys can use is unpacked.
    const uint32_t usable = uint32_t(std::min<uint64_t>(m_Slopes.m_NumItems, uint64_t(count) * 8));
    dynamic_array<float> slopes(size_t(usable), kMemTempAlloc);
    const size_t slopeCount = m_Slopes.UnpackFloats(slopes.data(), usable);
    const bool separateOut = uint64_t(m_Slopes.m_NumItems) == uint64_t(count) * 8;
    for (uint32_t i = 0; i < count && size_t(i) * 4 + 4 <= slopeCount; ++i)
    {
        keys[i].inSlope = QuaternionAt(slopes, size_t(i) * 4);
        keys[i].outSlope = separateOut ? QuaternionAt(slopes, (size_t(count) + i) * 4) : keys[i].inSlope;
    }

    curve.Assign(keys.begin(), keys.end());
    curve.SetPreInfinity(InternalWrapMode(m_PreInfinity));
    curve.SetPostInfinity(InternalWrapMode(m_PostInfinity));
    curve.InvalidateCache();
}

bool CompressedAnimationCurve::IsConsistent() const
{
    return m_Times.IsConsistent() && m_Values.IsConsistent() && m_Slopes.IsConsistent()
        && m_Times.m_NumItems <= m_Values.m_NumItems;
}
