#pragma once

#include "Runtime/ObjectModel/IAnimationBinding.h"

// How float curves drive a renderer's material properties ("material._Color.a",
// "material._Glossiness"). Animated values go into the renderer's own property sheet, so shared
// materials stay untouched; reads fall back to the first material slot that has the property.
// Main thread.
//
// Attribute word:
//   bits 0-27   property name hash (generated) / property name id (bound)
//   bits 28-29  component: 0 x|r, 1 y|g, 2 z|b, 3 w|a
//   bit  30     colour component (r g b a)
//   bit  31     plain float property, no component
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    static constexpr int kCustomBindingType = 22;
    static constexpr uint32_t kNameMask = 0x0FFFFFFFu;
    static constexpr int kComponentShift = 28;
    static constexpr uint32_t kColorBit = 1u << 30;
    static constexpr uint32_t kFloatBit = 1u << 31;

    float GetFloatValue(const GenericBoundCurve& bound) const override;
    void SetFloatValue(const GenericBoundCurve& bound, float value) const override;
    void SetPPtrValue(const GenericBoundCurve&, int32_t) const override { }
    int32_t GetPPtrValue(const GenericBoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // Float (100002); the bound attribute carries the property id in place of the hash.
    int32_t BindValue(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;

    // The bound attribute word kept in a bound curve.
    static uint32_t BoundAttribute(const GenericBoundCurve& bound);
};
