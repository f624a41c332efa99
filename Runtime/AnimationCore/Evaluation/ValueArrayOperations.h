#pragma once

#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Constants/ValueArrayConstant.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayMask.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayWeight.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"

// Creation, copying and masks of the value stores that carry every animated value that is not
// part of a human pose. Records and arrays come from the allocator handed in (which must satisfy
// every request) and refer to each other through OffsetPtr, so a store built in one block can be
// copied as bytes. Every m_Index lies below its typed array's count and every map entry (other
// than -1) below the other constant's count: the runtime builds its constants so, and these
// operations make no range test.

// count values of one type, value i at m_Index i.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, animrt::memory::Allocator& allocator);
// The first count values of source (count at most the source's).
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count, animrt::memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, animrt::memory::Allocator& allocator);

// One array per kind sized from the constant (Bool and Trigger share the bool array), with the
// defaults false, 0, 0, (0, 0, 0, 0), (0, 0, 0, 1) and (1, 1, 1, 1).
ValueArray* CreateValueArray(const ValueArrayConstant& constant, animrt::memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, animrt::memory::Allocator& allocator);
// Per kind, the elements both arrays have.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// map holds one entry per destination value: the source value to copy into it, or -1.
void ValueArrayCopyByDestinationMap(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues,
    const ValueArrayConstant& destinationConstant, ValueArray& destinationValues, const int32_t* map);
// map holds one entry per source value: the destination value it is copied into, or -1.
void ValueArrayCopyBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues,
    const ValueArrayConstant& destinationConstant, ValueArray& destinationValues, const int32_t* map);

// Every flag cleared.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant& constant, animrt::memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, animrt::memory::Allocator& allocator);
void SetValueMask(ValueArrayMask& mask, bool value);
void ClearValueMask(ValueArrayMask& mask);
// The masks have one shape; the destination's counts are used.
void CopyValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueMask(ValueArrayMask& mask);
// Every flag of the five masked kinds set (an empty mask is full).
bool IsValueMaskFull(const ValueArrayMask& mask);

// Every weight 0.
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant& constant, animrt::memory::Allocator& allocator);
void DestroyValueArrayWeight(ValueArrayWeight* weight, animrt::memory::Allocator& allocator);
void SetValueWeight(ValueArrayWeight& weight, float value);
