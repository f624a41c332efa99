#pragma once

#include "Runtime/ObjectModel/PPtr.h"

#include <cstddef>
#include <cstdint>

class IAnimationBinding;
class Object;

// What one animated value drives: a transform channel, a property of a component or script, or a
// value of the Animator itself (class 95). Paths and attributes are CRC-32 hashes of their texts.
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
    uint32_t GetCurveCount() const
    {
        if (classID != 4)
            return 1;
        switch (attribute)
        {
        case kBindTransformRotation:
            return 4;
        case kBindTransformPosition:
        case kBindTransformScale:
        case kBindTransformEuler:
            return 3;
        default:
            return 1;
        }
    }

    friend bool operator==(const GenericBinding& a, const GenericBinding& b)
    {
        return a.path == b.path && a.attribute == b.attribute && a.script == b.script && a.classID == b.classID
            && a.customType == b.customType && a.isPPtrCurve == b.isPPtrCurve;
    }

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

// A binding resolved to one value of one object: plain data, copied by value, holding raw pointers
// into its target (its owner clears it when the target goes away).
struct GenericBoundCurve
{
    // Bind types: transform channels 1 to 4, fields 5 float, 6 bool (one byte), 7 game-object
    // active flag, 9 object reference; 21 and up a custom binding's registered type.
    static constexpr int32_t kUnbound = 0;
    static constexpr int32_t kFloatField = 5;
    static constexpr int32_t kBoolField = 6;
    static constexpr int32_t kActiveFlag = 7;
    static constexpr int32_t kObjectReferenceField = 9;

    // The value (float, byte, managed reference slot); for custom bindings whatever the binding
    // keeps there (a property index, a material slot).
    void* targetPtr = nullptr;
    int32_t bindType = kUnbound;
    const IAnimationBinding* binding = nullptr; // custom types only
    Object* targetObject = nullptr;
};

// Value types a bind answers: these two, or the class id of a referenced object; -1 refused.
constexpr int32_t kAnimatableBoolValue = 100001;
constexpr int32_t kAnimatableFloatValue = 100002;

// A custom animation binding: how the animation module reads and writes a property that a
// component exposes in its own way. Registered with the animation module per class id and custom
// binding type. Main thread.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const GenericBoundCurve& bound) const = 0;
    virtual void SetFloatValue(const GenericBoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const GenericBoundCurve& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const GenericBoundCurve& bound) const = 0;
    // Whether the attribute text of a curve is this binding's; may rewrite `binding.attribute` to an
    // id of its own.
    virtual bool GenerateBinding(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const = 0;
    // Fills `bound` (prepared with the target, bind type and this binding) and answers the value
    // type: kAnimatableBoolValue, kAnimatableFloatValue, a class id for references, -1 refused.
    virtual int32_t BindValue(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const = 0;
    virtual const char* SerializedPropertyPathToCurveAttribute(const char*) const { return ""; }
    virtual const char* CurveAttributeToSerializedPath(const char*) const { return ""; }
};
