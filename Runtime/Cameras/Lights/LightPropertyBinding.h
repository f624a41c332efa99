#pragma once

#include "Runtime/ObjectModel/IAnimationBinding.h"

#include <cstdint>

// How animation curves drive a light: twelve float properties (colour channels, cookie size,
// halo, intensity, range, three shadow values, spot angle) found by the CRC-32 of their attribute
// paths. A bound curve keeps its property index in `targetPtr`. Writes go through the light's own
// setters or validation, so clamps and derived values hold as they do for any other change. Main
// thread.
class LightPropertyBinding : public IAnimationBinding
{
public:
    static constexpr int kCustomBindingType = 25;
    static constexpr int kPropertyCount = 12;

    static uint32_t HashAttribute(const char* attribute);

    float GetFloatValue(const GenericBoundCurve& bound) const override;
    void SetFloatValue(const GenericBoundCurve& bound, float value) const override;
    void SetPPtrValue(const GenericBoundCurve&, int32_t) const override { }
    int32_t GetPPtrValue(const GenericBoundCurve&) const override { return 0; }
    // Float curves of the twelve paths; the attribute hash stays as it is.
    bool GenerateBinding(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // 100001 for the halo switch, 100002 for the floats, -1 for references and unknown paths.
    int32_t BindValue(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
};

// Creates the one binding and registers it with the animation module for the light class when
// the module exists; nothing without it. Called by the light's class initialiser.
void RegisterLightPropertyBinding();
// Frees the binding. Called by the light's class clean-up.
void UnregisterLightPropertyBinding();
// The registered binding; null while none exists.
const LightPropertyBinding* GetLightPropertyBinding();
