#pragma once

#include <cstdint>

class Object;

// A curve the animation module bound to a property: the module keeps one per bound curve and
// hands it to the binding that owns the property.
struct BoundCurve
{
    Object* targetObject = nullptr; // the component whose property the curve drives
    uint32_t customType = 0; // the custom binding type it was bound through
    uint32_t attributeHash = 0; // what the binding recorded of the curve's attribute path
    bool isObjectReference = false;
};

// A custom animation binding: how the animation module reads and writes a property that a
// component exposes in its own way. Registered with the animation module per class id and custom
// binding type. Main thread.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bind) const = 0;
    virtual void SetFloatValue(const BoundCurve& bind, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bind, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bind) const = 0;
    // Whether the attribute of a curve (an object-reference curve or a float curve) is this
    // binding's.
    virtual bool GenerateBinding(const char* attribute, bool isObjectReferenceCurve) const = 0;
    // The class id of the animated value (100001 for a boolean).
    virtual int GetAnimatableBindingType(const BoundCurve& bind) const = 0;
    virtual const char* SerializedPropertyPathToCurveAttribute(const char*) const { return ""; }
    virtual const char* CurveAttributeToSerializedPath(const char*) const { return ""; }
};
