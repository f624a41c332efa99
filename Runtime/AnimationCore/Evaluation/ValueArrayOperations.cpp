/*
 * Builds, frees and copies the stores that keep animated values in one typed array per kind, and
 * the flag and weight records shaped after them. A constant lists the values in order, each with
 * its kind and its index in that kind's array; counting the kinds gives the array sizes, so stores
 * made from one constant agree element for element. The copies by map go through both constants to
 * find the two elements, while the plain copy and the mask operations walk the arrays directly.
 * Destruction needs the allocator that made the store and releases the arrays before the record.
 */
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"

#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"

#include <algorithm>
#include <cstring>

using animrt::math::float4;
using animrt::memory::AllocateElements;
using animrt::memory::AllocateRecord;
using animrt::memory::Allocator;

namespace
{
// How many elements each typed array needs; the value list itself may mix the kinds in any order.
struct ValueCounts
{
    uint32_t bools = 0;
    uint32_t ints = 0;
    uint32_t floats = 0;
    uint32_t positions = 0;
    uint32_t quaternions = 0;
    uint32_t scales = 0;
};

// Bool and Trigger go into one count because they share an array. A type outside the switch gets
// no element. The list Float, Bool, Trigger, Float gives floats 2, bools 2 and 0 for the rest.
ValueCounts CountValues(const ValueArrayConstant& constant)
{
    ValueCounts counts;
    for (const ValueConstant& value : constant.m_ValueArray)
    {
        switch (value.m_Type)
        {
            case kFloatType: ++counts.floats; break;
            case kIntType: ++counts.ints; break;
            case kBoolType:
            case kTriggerType: ++counts.bools; break;
            case kPositionType: ++counts.positions; break;
            case kQuaternionType: ++counts.quaternions; break;
            case kScaleType: ++counts.scales; break;
            default: break;
        }
    }
    return counts;
}

template<class T> void NewArray(BlobArray<T>& array, Allocator& allocator, uint32_t count, const T& value)
{
    T* elements = AllocateElements<T>(allocator, count);
    std::fill(elements, elements + count, value);
    array.Set(elements, count);
}

// Skips an array without storage. The array still holds its old reference afterwards, so the
// record around it has to be released next and not used again.
template<class T> void FreeArray(BlobArray<T>& array, Allocator& allocator)
{
    if (!array.data.IsNull())
        allocator.Deallocate(array.begin());
}

// The five masked arrays of a mask or weight record, one call each.
template<class Record, class Function> void ForEachMaskedArray(Record& record, Function function)
{
    // m_BoolValues is not visited, so whatever runs through here, from a fill to a release, leaves
    // it alone.
    function(record.m_IntValues);
    function(record.m_FloatValues);
    function(record.m_PositionValues);
    function(record.m_QuaternionValues);
    function(record.m_ScaleValues);
}

// Pairs the arrays kind by kind, destination first. The counts are not compared here; the function
// passed in decides which one bounds its loop.
template<class Record, class Function> void ForEachMaskedArrayPair(Record& destination, const Record& source, Function function)
{
    function(destination.m_IntValues, source.m_IntValues);
    function(destination.m_FloatValues, source.m_FloatValues);
    function(destination.m_PositionValues, source.m_PositionValues);
    function(destination.m_QuaternionValues, source.m_QuaternionValues);
    function(destination.m_ScaleValues, source.m_ScaleValues);
}

// Shared by masks and weights: the type of the fill value follows the record's int array, uint8_t
// for flags and float for weights. The sizes come from the same count that CreateValueArray uses,
// so a value's m_Index also finds its flag and its weight.
template<class Record> Record* CreateMaskShaped(const ValueArrayConstant& constant, Allocator& allocator,
    const typename decltype(Record::m_IntValues)::element_type& value)
{
    const ValueCounts counts = CountValues(constant);
    Record* record = AllocateRecord<Record>(allocator);
    NewArray(record->m_IntValues, allocator, counts.ints, value);
    NewArray(record->m_FloatValues, allocator, counts.floats, value);
    NewArray(record->m_PositionValues, allocator, counts.positions, value);
    NewArray(record->m_QuaternionValues, allocator, counts.quaternions, value);
    NewArray(record->m_ScaleValues, allocator, counts.scales, value);
    return record;
}

template<class Record> void DestroyMaskShaped(Record* record, Allocator& allocator)
{
    if (record == nullptr)
        return;
    // The arrays go first: the references to them live inside the record and are lost once it is
    // released.
    ForEachMaskedArray(*record, [&](auto& array) { FreeArray(array, allocator); });
    allocator.Deallocate(record);
}

// Copies one value's element between two stores of one constant type.
void CopyValue(const ValueArray& source, uint32_t sourceIndex, ValueArray& destination, uint32_t destinationIndex, uint32_t type)
{
    // The type selects the array on both sides; an unknown type copies nothing.
    switch (type)
    {
        case kFloatType: destination.m_FloatValues[destinationIndex] = source.m_FloatValues[sourceIndex]; break;
        case kIntType: destination.m_IntValues[destinationIndex] = source.m_IntValues[sourceIndex]; break;
        case kBoolType:
        case kTriggerType: destination.m_BoolValues[destinationIndex] = source.m_BoolValues[sourceIndex]; break;
        case kPositionType: destination.m_PositionValues[destinationIndex] = source.m_PositionValues[sourceIndex]; break;
        case kQuaternionType: destination.m_QuaternionValues[destinationIndex] = source.m_QuaternionValues[sourceIndex]; break;
        case kScaleType: destination.m_ScaleValues[destinationIndex] = source.m_ScaleValues[sourceIndex]; break;
        default: break;
    }
}

// Copies source value s into destination value d when both are of one type (a Bool is never a
// Trigger, although both live in the bool array).
void CopyMappedValue(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues, uint32_t s,
    const ValueArrayConstant& destinationConstant, ValueArray& destinationValues, uint32_t d)
{
    // s and d are places in the value lists, and m_Index turns them into places in a typed array.
    // In the list Int, Float, Float, value 2 is float element 1.
    const ValueConstant& from = sourceConstant.m_ValueArray[s];
    const ValueConstant& to = destinationConstant.m_ValueArray[d];
    if (from.m_Type == to.m_Type)
        CopyValue(sourceValues, from.m_Index, destinationValues, to.m_Index, to.m_Type);
}

// The shorter array sets the length: 5 elements into 3 copies 3, and 3 into 5 leaves the last two
// as they were. The arrays must not overlap, as memcpy requires.
template<class T> void CopyCommon(const BlobArray<T>& source, BlobArray<T>& destination)
{
    const uint32_t count = std::min(source.count, destination.count);
    // An empty array may have no storage, and memcpy must not get a null pointer even for 0 bytes.
    if (count != 0)
        std::memcpy(static_cast<void*>(destination.begin()), source.begin(), size_t(count) * sizeof(T));
}
} // namespace

// With a single kind, the place in the list and the place in the typed array coincide. Three
// floats get m_Index 0, 1 and 2, and CreateValueArray then makes a float array of exactly 3.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, Allocator& allocator)
{
    ValueArrayConstant* constant = AllocateRecord<ValueArrayConstant>(allocator);
    ValueConstant* values = AllocateElements<ValueConstant>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = ValueConstant {0, 0, type, i};
    constant->m_ValueArray.Set(values, count);
    return constant;
}

// The entries keep their m_Index, so a store built from the shortened list fits only if the
// indices of each kind rise in list order. Float 0, Int 0, Float 1 cut to 2 entries leaves one
// float and one int, both at index 0, which fits.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count, Allocator& allocator)
{
    ValueArrayConstant* constant = AllocateRecord<ValueArrayConstant>(allocator);
    ValueConstant* values = AllocateElements<ValueConstant>(allocator, count);
    if (count != 0)
        std::memcpy(values, source.m_ValueArray.begin(), size_t(count) * sizeof(ValueConstant));
    constant->m_ValueArray.Set(values, count);
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, Allocator& allocator)
{
    if (constant == nullptr)
        return;
    FreeArray(constant->m_ValueArray, allocator);
    allocator.Deallocate(constant);
}

ValueArray* CreateValueArray(const ValueArrayConstant& constant, Allocator& allocator)
{
    const ValueCounts counts = CountValues(constant);
    ValueArray* values = AllocateRecord<ValueArray>(allocator);
    NewArray(values->m_BoolValues, allocator, counts.bools, false);
    NewArray(values->m_IntValues, allocator, counts.ints, int32_t(0));
    NewArray(values->m_FloatValues, allocator, counts.floats, 0.0f);
    NewArray(values->m_PositionValues, allocator, counts.positions, float4(0, 0, 0, 0));
    // An element that nobody writes still makes a usable transform: this quaternion is no
    // rotation, and the scale below keeps the size.
    NewArray(values->m_QuaternionValues, allocator, counts.quaternions, float4(0, 0, 0, 1));
    NewArray(values->m_ScaleValues, allocator, counts.scales, float4(1, 1, 1, 1));
    return values;
}

// The bools are released here too, unlike in a mask or weight record, because CreateValueArray
// gives them an array.
void DestroyValueArray(ValueArray* values, Allocator& allocator)
{
    if (values == nullptr)
        return;
    FreeArray(values->m_BoolValues, allocator);
    FreeArray(values->m_IntValues, allocator);
    FreeArray(values->m_FloatValues, allocator);
    FreeArray(values->m_PositionValues, allocator);
    FreeArray(values->m_QuaternionValues, allocator);
    FreeArray(values->m_ScaleValues, allocator);
    allocator.Deallocate(values);
}

// Goes by array position and looks at no constant, so it suits stores laid out alike; otherwise
// element k may belong to different values in the two stores.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    CopyCommon(source.m_BoolValues, destination.m_BoolValues);
    CopyCommon(source.m_IntValues, destination.m_IntValues);
    CopyCommon(source.m_FloatValues, destination.m_FloatValues);
    CopyCommon(source.m_PositionValues, destination.m_PositionValues);
    CopyCommon(source.m_QuaternionValues, destination.m_QuaternionValues);
    CopyCommon(source.m_ScaleValues, destination.m_ScaleValues);
}

// Walks the destination, so a destination value is written at most once, while one source value
// may feed several. With the map {2, -1, 2}, destination values 0 and 2 both get source value 2 if
// the types match, and value 1 keeps what it had. Only -1 means skip; any other entry is used as
// an index.
void ValueArrayCopyByDestinationMap(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues,
    const ValueArrayConstant& destinationConstant, ValueArray& destinationValues, const int32_t* map)
{
    for (uint32_t i = 0; i < destinationConstant.m_ValueArray.count; ++i)
    {
        if (map[i] != -1)
            CopyMappedValue(sourceConstant, sourceValues, uint32_t(map[i]), destinationConstant, destinationValues, i);
    }
}

// Here several source values may name one destination value, and then the last one of matching
// type in source order remains. Destination values that no entry names are left alone.
void ValueArrayCopyBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues,
    const ValueArrayConstant& destinationConstant, ValueArray& destinationValues, const int32_t* map)
{
    for (uint32_t i = 0; i < sourceConstant.m_ValueArray.count; ++i)
    {
        if (map[i] != -1)
            CopyMappedValue(sourceConstant, sourceValues, i, destinationConstant, destinationValues, uint32_t(map[i]));
    }
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, Allocator& allocator)
{
    return CreateMaskShaped<ValueArrayMask>(constant, allocator, uint8_t(0));
}

void DestroyValueArrayMask(ValueArrayMask* mask, Allocator& allocator)
{
    DestroyMaskShaped(mask, allocator);
}

void SetValueMask(ValueArrayMask& mask, bool value)
{
    ForEachMaskedArray(mask, [&](BlobArray<uint8_t>& flags) {
        // Writes exactly 0 or 1, the two values InvertValueMask can flip.
        if (flags.count != 0)
            FillMaskFlags(flags.begin(), value ? 1 : 0, flags.count);
    });
}

void ClearValueMask(ValueArrayMask& mask)
{
    SetValueMask(mask, false);
}

void CopyValueMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskedArrayPair(destination, source, [](BlobArray<uint8_t>& to, const BlobArray<uint8_t>& from) {
        // The destination's count bounds the read as well, so the source array must be at least
        // that long.
        if (to.count != 0)
            std::memcpy(to.begin(), from.begin(), to.count);
    });
}

void AndValueMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskedArrayPair(destination, source, [](BlobArray<uint8_t>& to, const BlobArray<uint8_t>& from) {
        // Resolved once: a byte stored through an offset pointer could be the offset itself, so the
        // compiler would resolve it again for every flag.
        uint8_t* flags = to.begin();
        const uint8_t* other = from.begin();
        for (uint32_t i = 0, count = to.count; i < count; ++i)
            flags[i] = uint8_t(flags[i] & other[i]);
    });
}

void InvertValueMask(ValueArrayMask& mask)
{
    ForEachMaskedArray(mask, [](BlobArray<uint8_t>& flags) {
        // Toggles the lowest bit, which swaps 0 and 1. This holds only for flags with one of these
        // two values: a 2 would turn into 3 and still count as set.
        uint8_t* flag = flags.begin();
        for (uint32_t i = 0, count = flags.count; i < count; ++i)
            flag[i] = uint8_t(flag[i] ^ 1);
    });
}

bool IsValueMaskFull(const ValueArrayMask& mask)
{
    bool full = true;
    // The result carries over from kind to kind: after the first clear flag, full stays false and
    // the later arrays are no longer scanned. An array without flags passes, as all_of is true for
    // an empty range.
    ForEachMaskedArray(mask, [&](const BlobArray<uint8_t>& flags) {
        full = full && std::all_of(flags.begin(), flags.end(), [](uint8_t flag) { return flag != 0; });
    });
    return full;
}

ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant& constant, Allocator& allocator)
{
    ValueArrayWeight* weight = CreateMaskShaped<ValueArrayWeight>(constant, allocator, 1.0f);
    // This reset is the state the caller gets: nothing accumulated yet.
    SetValueWeight(*weight, 0.0f);
    return weight;
}

void DestroyValueArrayWeight(ValueArrayWeight* weight, Allocator& allocator)
{
    DestroyMaskShaped(weight, allocator);
}

void SetValueWeight(ValueArrayWeight& weight, float value)
{
    ForEachMaskedArray(weight, [&](BlobArray<float>& weights) { std::fill(weights.begin(), weights.end(), value); });
}
