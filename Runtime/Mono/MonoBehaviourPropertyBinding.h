#pragma once

#include "Runtime/ObjectModel/IAnimationBinding.h"

// The animation binding of script components: it drives exactly one property, "m_Enabled", as a
// boolean curve, through Behaviour's enabling (so OnEnable and OnDisable run).
class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    static constexpr int kCustomBindingType = 24;

    float GetFloatValue(const GenericBoundCurve& bound) const override;
    // Values within 0.001 of zero disable.
    void SetFloatValue(const GenericBoundCurve& bound, float value) const override;
    void SetPPtrValue(const GenericBoundCurve&, int32_t) const override { }
    int32_t GetPPtrValue(const GenericBoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // A boolean value of any behaviour.
    int32_t BindValue(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
};

// Creates the one binding and registers it with the animation module for class 114 when the
// module exists; nothing without it. Called by MonoBehaviour's class initialiser.
void RegisterMonoBehaviourPropertyBinding();
// Frees the binding. Called by MonoBehaviour's class clean-up.
void UnregisterMonoBehaviourPropertyBinding();
// The registered binding; null while none exists.
const MonoBehaviourPropertyBinding* GetMonoBehaviourPropertyBinding();
