#pragma once

#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>

// What one animated value of a muscle clip drives: a transform channel, a property of a component
// or script, or a value of the Animator itself (class 95).
struct GenericBinding
{
    // Transform channels of class 4; muscle and curve values carry their value id instead.
    static constexpr uint32_t kBindTransformPosition = 1;
    static constexpr uint32_t kBindTransformRotation = 2;
    static constexpr uint32_t kBindTransformScale = 3;
    static constexpr uint32_t kBindTransformEuler = 4;
    static constexpr size_t kMinimumStreamedSize = 24;

    uint32_t path = 0; // CRC-32 of the transform path
    uint32_t attribute = 0; // CRC-32 of the property name, or a channel code
    PPtr<Object> script; // an instance id in memory
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;

    // How many of the clip's curves the binding takes: 3 for a position, scale or Euler channel of
    // a transform, 4 for a rotation, 1 for anything else.
    uint32_t GetCurveCount() const;

    static const char* GetTypeString() { return "GenericBinding"; }
    // Stream record: uint32, uint32, reference (12 bytes), uint16, byte, byte; 24 bytes, no padding.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};
