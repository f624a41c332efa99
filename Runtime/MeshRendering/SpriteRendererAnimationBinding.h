#pragma once

#include "Runtime/ObjectModel/IAnimationBinding.h"

// How animation curves swap a sprite renderer's sprite: "m_Sprite" on object-reference curves
// only, bound as attribute 0; writes go through SpriteRenderer::SetSprite so bounds and texture
// properties follow. Main thread.
class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    static constexpr int kCustomBindingType = 23;

    float GetFloatValue(const GenericBoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const GenericBoundCurve&, float) const override { }
    void SetPPtrValue(const GenericBoundCurve& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const GenericBoundCurve& bound) const override;
    bool GenerateBinding(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const override;
    // The sprite class (213) for the sprite curve, -1 for anything else.
    int32_t BindValue(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const override;
};

// The registered binding; null while none exists.
const SpriteRendererAnimationBinding* GetSpriteRendererAnimationBinding();
