#pragma once

#include "Runtime/ObjectModel/IAnimationBinding.h"

#include <cstdint>

// How animation curves drive a light: twelve float properties (colour channels, cookie size,
// halo, intensity, range, three shadow values, spot angle) found by the CRC-32 of their attribute
// paths. Writes go through the light's own setters or validation, so clamps and derived values
// hold as they do for any other change. Main thread.
class LightPropertyBinding : public IAnimationBinding
{
public:
    static constexpr int kCustomBindingType = 25;
    static constexpr int kPropertyCount = 12;

    // Records the hash of `attribute` in the curve; false when it names none of the properties.
    static bool BindAttribute(BoundCurve& bind, const char* attribute, bool isObjectReferenceCurve);
    static uint32_t HashAttribute(const char* attribute);

    float GetFloatValue(const BoundCurve& bind) const override;
    void SetFloatValue(const BoundCurve& bind, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override { }
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool isObjectReferenceCurve) const override;
    // 100001 for the halo switch, 100002 for the floats, -1 for references and unknown paths.
    int GetAnimatableBindingType(const BoundCurve& bind) const override;
};

// Creates the one binding and registers it with the animation module for the light class when
// the module exists; nothing without it. Called by the light's class initialiser.
void RegisterLightPropertyBinding();
// Frees the binding. Called by the light's class clean-up.
void UnregisterLightPropertyBinding();
// The registered binding; null while none exists.
const LightPropertyBinding* GetLightPropertyBinding();
