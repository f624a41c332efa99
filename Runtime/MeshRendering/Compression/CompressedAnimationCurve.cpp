/*
 * Turns one rotation curve into packed bit vectors and back. Compression gathers the keys' values
 * and tangents in flat temporary arrays, packs them and copies the wrap modes. Expansion sizes the
 * keys by the stored time count, then fills in times, values and slopes in turn. It does not check
 * the record itself, so IsConsistent has to hold for stored data beforehand.
 */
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

void CompressRotationCurve(CompressedAnimationCurve& out, const CoreString& path, const AnimationCurveQuaternion& curve)
{
    const auto& keys = curve.GetKeys();
    const uint32_t count = uint32_t(keys.size());
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    values.reserve(count);
    bool sameSlopes = true;
    for (const auto& key : keys)
    {
        values.push_back(key.value);
        const Quaternionf& in = key.inSlope;
        const Quaternionf& slopeOut = key.outSlope;
        // One key whose tangents differ, or hold a NaN (which equals nothing), switches the entire
        // curve to separate out-tangents.
        sameSlopes = sameSlopes && in.x == slopeOut.x && in.y == slopeOut.y && in.z == slopeOut.z && in.w == slopeOut.w;
    }

    dynamic_array<float> slopes(kMemTempAlloc);
    // Three keys give 12 floats when tangents are shared and 24 when separate; the decoder tells
    // the two layouts apart by this count alone.
    slopes.reserve(size_t(count) * (sameSlopes ? 4 : 8));
    for (const auto& key : keys)
        AppendComponents(slopes, key.inSlope);
    if (!sameSlopes)
    {
        for (const auto& key : keys)
            AppendComponents(slopes, key.outSlope);
    }

    out.m_Path = path;
    out.m_Times.PackTimes(keys.data(), count);
    out.m_Values.PackQuats(values.data(), count);
    out.m_Slopes.PackFloats(slopes.data(), uint32_t(slopes.size()), CompressedAnimationCurve::kSlopeBits);
    out.m_PreInfinity = curve.GetPreInfinity();
    out.m_PostInfinity = curve.GetPostInfinity();
}

void DecompressRotationCurve(const CompressedAnimationCurve& in, AnimationCurveQuaternion& curve)
{
    const uint32_t count = in.m_Times.m_NumItems;
    dynamic_array<KeyframeTpl<Quaternionf>> keys(size_t(count), kMemTempAlloc);
    in.m_Times.UnpackTimes(keys.data());

    dynamic_array<Quaternionf> values(size_t(count), kMemTempAlloc);
    const uint32_t valueCount = in.m_Values.UnpackQuats(values.data(), count);
    for (uint32_t i = 0; i < valueCount; ++i)
        keys[i].value = values[i];

    // Packed at width 0 any count costs no bytes: only what the keys can use is unpacked.
    const uint32_t usable = uint32_t(std::min<uint64_t>(in.m_Slopes.m_NumItems, uint64_t(count) * 8));
    dynamic_array<float> slopes(size_t(usable), kMemTempAlloc);
    const size_t slopeCount = in.m_Slopes.UnpackFloats(slopes.data(), usable);
    const bool separateOut = uint64_t(in.m_Slopes.m_NumItems) == uint64_t(count) * 8;
    // With three keys and 24 floats, key 1 takes its in-tangent from float 4 and its out-tangent
    // from float (3 + 1) * 4 = 16. Keys past the unpacked slopes keep their default ones.
    for (uint32_t i = 0; i < count && size_t(i) * 4 + 4 <= slopeCount; ++i)
    {
        keys[i].inSlope = QuaternionAt(slopes, size_t(i) * 4);
        keys[i].outSlope = separateOut ? QuaternionAt(slopes, (size_t(count) + i) * 4) : keys[i].inSlope;
    }

    curve.Assign(keys.begin(), keys.end());
    curve.SetPreInfinity(InternalWrapMode(in.m_PreInfinity));
    curve.SetPostInfinity(InternalWrapMode(in.m_PostInfinity));
    curve.InvalidateCache();
}

bool CompressedAnimationCurve::IsConsistent() const
{
    // Keys are sized by m_Times when expanding, so times may not outnumber values; surplus values
    // are tolerated.
    return m_Times.IsConsistent() && m_Values.IsConsistent() && m_Slopes.IsConsistent()
        && m_Times.m_NumItems <= m_Values.m_NumItems;
}
