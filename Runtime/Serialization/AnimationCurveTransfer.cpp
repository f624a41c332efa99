#include "Runtime/Serialization/AnimationCurveTransfer.h"

#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
constexpr int kCurveVersion = 2;
constexpr size_t kStreamedKeyBytes = sizeof(Keyframe);
static_assert(kStreamedKeyBytes == 16);

// A leaf "int" that records where the native field lives.
void BuildIntField(TypeTreeBuildTransfer& transfer, const char* name, const void* address)
{
    transfer.BeginTransfer(name, CommonString::kInt, address, kMetaHideInEditor);
    transfer.SetByteSize(4);
    transfer.EndTransfer();
}

template<class Read> void TransferKeyFloats(Keyframe& key, Read& transfer)
{
    transfer.Transfer(key.time, "time");
    transfer.Transfer(key.value, "value");
    transfer.Transfer(key.inSlope, "inSlope");
    transfer.Transfer(key.outSlope, "outSlope");
}

// A stored key count sizes the key array only once the stream is known to hold that many keys; a
// negative or oversized count reports the file corrupted and reads no keys.
template<class Read> int32_t ReadKeyCount(Read& transfer)
{
    int32_t count = 0;
    transfer.Transfer(count, "size");
    CacheReadCursor& cursor = transfer.GetCursor();
    if (count < 0 || size_t(count) > cursor.GetBytesLeft() / kStreamedKeyBytes)
    {
        const size_t position = cursor.GetPosition();
        cursor.CheckBounds(position, count < 0 ? ~size_t(0) - position : size_t(count) * kStreamedKeyBytes);
        return 0;
    }
    return count;
}

template<class Read> void ReadWrapModes(Read& transfer, InternalWrapMode& pre, InternalWrapMode& post, int32_t& order)
{
    int32_t preValue = pre;
    int32_t postValue = post;
    transfer.Transfer(preValue, "m_PreInfinity");
    transfer.Transfer(postValue, "m_PostInfinity");
    transfer.Transfer(order, "m_RotationOrder");
    pre = InternalWrapMode(preValue);
    post = InternalWrapMode(postValue);
}
// The native stream takes the keys in one copy; the swapped one value by value.
template<class Read>
void ReadStreamedCurve(
    Read& transfer, dynamic_array<Keyframe>& keys, InternalWrapMode& pre, InternalWrapMode& post, int32_t& order)
{
    const int32_t count = ReadKeyCount(transfer);
    if (keys.capacity() == 0)
        keys.set_memory_label(transfer.GetMemoryLabel());
    keys.resize_initialized(size_t(count));
    if constexpr (Read::kSwapsBytes)
    {
        for (Keyframe& key : keys)
            TransferKeyFloats(key, transfer);
    }
    else if (count > 0)
        transfer.ReadBytes(keys.data(), size_t(count) * kStreamedKeyBytes);
    ReadWrapModes(transfer, pre, post, order);
}
} // namespace

template<> template<> void AnimationCurveTpl<float>::Transfer(TypeTreeBuildTransfer& transfer)
{
    transfer.SetVersion(kCurveVersion);
    transfer.BeginTransfer("m_Curve", CommonString::kVector, &m_Curve, kMetaHideInEditor);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    Keyframe key;
    transfer.BeginTransfer("data", "Keyframe", nullptr, 0);
    TransferKeyFloats(key, transfer);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    BuildIntField(transfer, "m_PreInfinity", &m_PreInfinity);
    BuildIntField(transfer, "m_PostInfinity", &m_PostInfinity);
    BuildIntField(transfer, "m_RotationOrder", &m_RotationOrder);
}

// Each key opens its stored element anew: the reader steps fixed-size elements by index times the
// stored size and walks any other layout field by field.
template<> template<> void AnimationCurveTpl<float>::Transfer(TypeTreeReadTransfer& transfer)
{
    transfer.SetVersion(kCurveVersion);
    if (transfer.BeginTransfer("m_Curve", CommonString::kVector, nullptr, true) != kNotFound)
    {
        int32_t count = int32_t(m_Curve.size());
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            if (m_Curve.capacity() == 0)
                m_Curve.set_memory_label(transfer.GetMemoryLabel());
            m_Curve.resize_initialized(size_t(count));
            for (Keyframe& key : m_Curve)
            {
                if (transfer.BeginTransfer("data", "Keyframe", nullptr, true) == kNotFound)
                    break;
                TransferKeyFloats(key, transfer);
                transfer.EndTransfer();
            }
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
    ReadWrapModes(transfer, m_PreInfinity, m_PostInfinity, m_RotationOrder);
    InvalidateCache();
}

template<> template<> void AnimationCurveTpl<float>::Transfer(StreamReadTransfer& transfer)
{
    ReadStreamedCurve(transfer, m_Curve, m_PreInfinity, m_PostInfinity, m_RotationOrder);
    InvalidateCache();
}

template<> template<> void AnimationCurveTpl<float>::Transfer(SwappedStreamReadTransfer& transfer)
{
    ReadStreamedCurve(transfer, m_Curve, m_PreInfinity, m_PostInfinity, m_RotationOrder);
    InvalidateCache();
}

template<> template<> void AnimationCurveTpl<float>::Transfer(StreamWriteTransfer& transfer)
{
    int32_t count = int32_t(m_Curve.size());
    transfer.Transfer(count, "size");
    for (Keyframe& key : m_Curve)
        TransferKeyFloats(key, transfer);
    int32_t pre = m_PreInfinity;
    int32_t post = m_PostInfinity;
    transfer.Transfer(pre, "m_PreInfinity");
    transfer.Transfer(post, "m_PostInfinity");
    transfer.Transfer(m_RotationOrder, "m_RotationOrder");
}

template<> template<> void AnimationCurveTpl<float>::Transfer(PPtrRemapTransfer&) { }
