/*
 * Moves a keyed curve between memory and its stored form: the keys first, then the two infinity
 * modes and the rotation order. Build describes that layout as a type tree, ReadTree reads through
 * a stored tree, and ReadStream and Write handle the bare byte stream. They share the per-key
 * field list in TransferKeyFields, while the native stream copies whole keys and so depends on the
 * key's memory layout matching that list. The bare stream carries no names or version, so Write
 * and ReadStreamedCurve must keep the same field order. The macro at the end binds these functions
 * to the curve's Transfer specialisations.
 */
#include "Runtime/Serialization/AnimationCurveTransfer.h"

#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
// Declared by Build and ReadTree alike; the streamed form neither writes nor checks it.
constexpr int kCurveVersion = 2;
// The key values of vector and rotation curves are small vector nodes.
constexpr TransferMetaFlags kMetaSmallVector = 0x200000;
// These sizes prove that a key has no padding, which the block copy in ReadStreamedCurve relies
// on. A key is one float of time plus three values: 4 + 3 * 4 = 16, 4 + 3 * 12 = 40 and 4 + 3 * 16
// = 52 bytes.
static_assert(
    sizeof(KeyframeTpl<float>) == 16 && sizeof(KeyframeTpl<Vector3f>) == 40 && sizeof(KeyframeTpl<Quaternionf>) == 52);

// A leaf "int" that records where the native field lives.
void BuildIntField(TypeTreeBuildTransfer& transfer, const char* name, const void* address)
{
    // The size belongs to the node that is currently open, so it has to be set between the begin
    // and end calls.
    transfer.BeginTransfer(name, CommonString::kInt, address, kMetaHideInEditor);
    transfer.SetByteSize(4);
    transfer.EndTransfer();
}

// Picks the node form at compile time. The last branch takes every type other than float and
// Vector3f as a quaternion, so a further key type needs a branch of its own.
template<class Kind, typename T> void TransferKeyValue(Kind& transfer, T& value, const char* name)
{
    if constexpr (std::is_same_v<T, float>)
        transfer.Transfer(value, name);
    else if constexpr (std::is_same_v<T, Vector3f>)
    {
        Vector3fTransferProxy proxy {value};
        transfer.Transfer(proxy, name, kMetaSmallVector);
    }
    else
    {
        QuaternionfTransferProxy proxy {value};
        transfer.Transfer(proxy, name, kMetaSmallVector);
    }
}

// The order here is the stored order and must also match the member order of KeyframeTpl, because
// native reads copy the key's memory without coming through this function.
template<class Kind, typename T> void TransferKeyFields(KeyframeTpl<T>& key, Kind& transfer)
{
    transfer.Transfer(key.time, "time");
    TransferKeyValue(transfer, key.value, "value");
    TransferKeyValue(transfer, key.inSlope, "inSlope");
    TransferKeyValue(transfer, key.outSlope, "outSlope");
}

// A stored key count sizes the key array only once the stream is known to hold that many keys; a
// negative or oversized count reports the file corrupted and reads no keys.
template<class Read> int32_t ReadKeyCount(Read& transfer, size_t keyBytes)
{
    int32_t count = 0;
    transfer.Transfer(count, "size");
    CacheReadCursor& cursor = transfer.GetCursor();
    // Dividing the bytes left avoids a product that could wrap. With 40 bytes left and 16-byte
    // keys, 40 / 16 = 2, so a count of 2 passes and 3 is refused.
    if (count < 0 || size_t(count) > cursor.GetBytesLeft() / keyBytes)
    {
        const size_t position = cursor.GetPosition();
        // A negative count has no meaningful byte size, so the largest length that does not wrap
        // when added to the position is passed instead. A count of 3 with 16-byte keys passes 48.
        cursor.CheckBounds(position, count < 0 ? ~size_t(0) - position : size_t(count) * keyBytes);
        return 0;
    }
    return count;
}

// The modes are enums, so they travel through int32_t locals. The locals start from the current
// values, so a transfer that leaves one untouched keeps the curve's mode.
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

// The native stream takes the keys in one copy (a key's stream bytes are its memory bytes); the
// swapped one value by value.
template<class Read, typename T>
void ReadStreamedCurve(
    Read& transfer, dynamic_array<KeyframeTpl<T>>& keys, InternalWrapMode& pre, InternalWrapMode& post, int32_t& order)
{
    constexpr size_t kKeyBytes = sizeof(KeyframeTpl<T>);
    // A refused count arrives as 0, which empties the curve below.
    const int32_t count = ReadKeyCount(transfer, kKeyBytes);
    // The label is changed only while the array has no storage, and before the resize that may
    // allocate it.
    if (keys.capacity() == 0)
        keys.set_memory_label(transfer.GetMemoryLabel());
    keys.resize_initialized(size_t(count));
    // Byte order is reversed within each four-byte value, not across a key, so swapped data cannot
    // be taken as one block.
    if constexpr (Read::kSwapsBytes)
    {
        for (KeyframeTpl<T>& key : keys)
            TransferKeyFields(key, transfer);
    }
    else if (count > 0)
        transfer.ReadBytes(keys.data(), size_t(count) * kKeyBytes);
    ReadWrapModes(transfer, pre, post, order);
}
} // namespace

template<typename T> void AnimationCurveTransfer<T>::Build(AnimationCurveTpl<T>& curve, TypeTreeBuildTransfer& transfer)
{
    transfer.SetVersion(kCurveVersion);
    transfer.BeginTransfer("m_Curve", CommonString::kVector, &curve.m_Curve, kMetaHideInEditor);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    // A scratch key stands for the element type; the curve's own keys are not visited, so the tree
    // is the same for an empty curve.
    KeyframeTpl<T> key;
    transfer.BeginTransfer("data", "Keyframe", nullptr, 0);
    TransferKeyFields(key, transfer);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    BuildIntField(transfer, "m_PreInfinity", &curve.m_PreInfinity);
    BuildIntField(transfer, "m_PostInfinity", &curve.m_PostInfinity);
    BuildIntField(transfer, "m_RotationOrder", &curve.m_RotationOrder);
}

// Each key opens its stored element anew: the reader steps fixed-size elements by index times the
// stored size and walks any other layout field by field.
template<typename T>
void AnimationCurveTransfer<T>::ReadTree(AnimationCurveTpl<T>& curve, TypeTreeReadTransfer& transfer)
{
    transfer.SetVersion(kCurveVersion);
    // Each end call is made only when its begin call succeeded. If the field is not found, the
    // curve keeps its present keys and the modes are still read.
    if (transfer.BeginTransfer("m_Curve", CommonString::kVector, nullptr, true) != kNotFound)
    {
        int32_t count = int32_t(curve.m_Curve.size());
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            if (curve.m_Curve.capacity() == 0)
                curve.m_Curve.set_memory_label(transfer.GetMemoryLabel());
            curve.m_Curve.resize_initialized(size_t(count));
            for (KeyframeTpl<T>& key : curve.m_Curve)
            {
                // Leaves the remaining keys as the resize made them; the array and the field are
                // still closed below.
                if (transfer.BeginTransfer("data", "Keyframe", nullptr, true) == kNotFound)
                    break;
                TransferKeyFields(key, transfer);
                transfer.EndTransfer();
            }
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
    ReadWrapModes(transfer, curve.m_PreInfinity, curve.m_PostInfinity, curve.m_RotationOrder);
    // The keys may have changed, so cached evaluation data must not outlive this call. ReadStream
    // does the same after its read.
    curve.InvalidateCache();
}

// Serves the native and the swapped reader; the difference is settled at compile time inside
// ReadStreamedCurve.
template<typename T>
template<class Read>
void AnimationCurveTransfer<T>::ReadStream(AnimationCurveTpl<T>& curve, Read& transfer)
{
    ReadStreamedCurve(transfer, curve.m_Curve, curve.m_PreInfinity, curve.m_PostInfinity, curve.m_RotationOrder);
    curve.InvalidateCache();
}

// Writes the layout that ReadStreamedCurve expects: for a float curve with two keys, 4 + 2 * 16 +
// 12 = 48 bytes.
template<typename T> void AnimationCurveTransfer<T>::Write(AnimationCurveTpl<T>& curve, StreamWriteTransfer& transfer)
{
    int32_t count = int32_t(curve.m_Curve.size());
    transfer.Transfer(count, "size");
    for (KeyframeTpl<T>& key : curve.m_Curve)
        TransferKeyFields(key, transfer);
    int32_t pre = curve.m_PreInfinity;
    int32_t post = curve.m_PostInfinity;
    transfer.Transfer(pre, "m_PreInfinity");
    transfer.Transfer(post, "m_PostInfinity");
    transfer.Transfer(curve.m_RotationOrder, "m_RotationOrder");
}

// Defines the Transfer specialisations for one key type. The PPtr remap has an empty body because
// the curve holds only numbers and no object references to remap.
#define RADIR_CURVE_TRANSFERS(T)                                                                                       \
    template<> template<> void AnimationCurveTpl<T>::Transfer(TypeTreeBuildTransfer& transfer)                         \
    {                                                                                                                  \
        AnimationCurveTransfer<T>::Build(*this, transfer);                                                             \
    }                                                                                                                  \
    template<> template<> void AnimationCurveTpl<T>::Transfer(TypeTreeReadTransfer& transfer)                          \
    {                                                                                                                  \
        AnimationCurveTransfer<T>::ReadTree(*this, transfer);                                                          \
    }                                                                                                                  \
    template<> template<> void AnimationCurveTpl<T>::Transfer(StreamReadTransfer& transfer)                            \
    {                                                                                                                  \
        AnimationCurveTransfer<T>::ReadStream(*this, transfer);                                                        \
    }                                                                                                                  \
    template<> template<> void AnimationCurveTpl<T>::Transfer(SwappedStreamReadTransfer& transfer)                     \
    {                                                                                                                  \
        AnimationCurveTransfer<T>::ReadStream(*this, transfer);                                                        \
    }                                                                                                                  \
    template<> template<> void AnimationCurveTpl<T>::Transfer(StreamWriteTransfer& transfer)                           \
    {                                                                                                                  \
        AnimationCurveTransfer<T>::Write(*this, transfer);                                                             \
    }                                                                                                                  \
    template<> template<> void AnimationCurveTpl<T>::Transfer(PPtrRemapTransfer&) { }

// Each type listed here also needs its specialisations declared in the header, so that callers do
// not instantiate the general template first.
RADIR_CURVE_TRANSFERS(float)
RADIR_CURVE_TRANSFERS(Vector3f)
RADIR_CURVE_TRANSFERS(Quaternionf)
