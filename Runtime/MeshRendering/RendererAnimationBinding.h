#pragma once

#include "Runtime/ObjectModel/IAnimationBinding.h"

// How object-reference curves swap a renderer's materials: "m_Materials.Array.data[N]" binds
// slot N, kept as the attribute word and in the bound curve's `targetPtr`. Slots past the
// renderer's material count are ignored on write and read as 0. Main thread.
class RendererAnimationBinding : public IAnimationBinding
{
public:
    static constexpr int kCustomBindingType = 21;

    float GetFloatValue(const GenericBoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const GenericBoundCurve&, float) const override { }
    void SetPPtrValue(const GenericBoundCurve& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const GenericBoundCurve& bound) const override;
    bool GenerateBinding(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // The material class (21).
    int32_t BindValue(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
};

// Creates the material-slot and material-property bindings and registers them with the
// animation module for class 25 under types 21 and 22 when the module exists; nothing without
// it. Called by the renderer's class initialiser.
void RegisterRendererAnimationBindings();
// Frees both. Called by the renderer's class clean-up.
void UnregisterRendererAnimationBindings();
