/*
 * Lets an object-reference animation curve drive the sprite of a sprite renderer. GenerateBinding
 * turns the property name into attribute 0, BindValue accepts that attribute on a sprite renderer,
 * and the PPtr getter and setter cast the bound target again on each call. One heap-allocated
 * binding is shared through a file-level pointer, from registration until
 * UnregisterAnimationBinding frees it.
 */
#include "Runtime/MeshRendering/SpriteRendererAnimationBinding.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstring>
#include <new>

namespace
{
// Owns the binding. Null means not registered, which both the register and unregister functions
// test first.
SpriteRendererAnimationBinding* gSpriteRendererAnimationBinding = nullptr;

SpriteRenderer* BoundSpriteRenderer(const GenericBoundCurve& bound)
{
    return Object::DynamicCast<SpriteRenderer>(bound.targetObject);
}
} // namespace

void SpriteRendererAnimationBinding::SetPPtrValue(const GenericBoundCurve& bound, int32_t instanceID) const
{
    if (SpriteRenderer* renderer = BoundSpriteRenderer(bound))
        renderer->SetSprite(instanceID);
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const GenericBoundCurve& bound) const
{
    const SpriteRenderer* renderer = BoundSpriteRenderer(bound);
    return renderer != nullptr ? renderer->GetSpriteInstanceID() : 0;
}

bool SpriteRendererAnimationBinding::GenerateBinding(
    const char* attribute, bool isPPtrCurve, GenericBinding& binding) const
{
    // The null test must come before strcmp, which may not be given a null pointer. On refusal the
    // caller's binding is left untouched.
    if (!isPPtrCurve || attribute == nullptr || std::strcmp(attribute, "m_Sprite") != 0)
        return false;
    binding.attribute = 0;
    return true;
}

int32_t SpriteRendererAnimationBinding::BindValue(
    Object& target, const GenericBinding& binding, GenericBoundCurve& /*bound*/) const
{
    // Attribute 0 alone does not identify the sprite curve, so the curve kind and the target's
    // class are checked too.
    if (!binding.isPPtrCurve || binding.attribute != 0 || Object::DynamicCast<SpriteRenderer>(&target) == nullptr)
        return -1;
    return Sprite::kClassID;
}

void SpriteRenderer::RegisterAnimationBinding()
{
    IAnimation* animation = GetIAnimation();
    // A second call keeps the existing binding, so nothing is allocated or registered twice.
    if (animation == nullptr || gSpriteRendererAnimationBinding != nullptr)
        return;
    void* memory = MallocLabeled(sizeof(SpriteRendererAnimationBinding), alignof(SpriteRendererAnimationBinding),
        kMemAnimation, 0, __FILE_NAME__, __LINE__);
    gSpriteRendererAnimationBinding = new (memory) SpriteRendererAnimationBinding();
    animation->RegisterBinding(
        SpriteRenderer::kClassID, SpriteRendererAnimationBinding::kCustomBindingType, gSpriteRendererAnimationBinding);
}

void SpriteRenderer::UnregisterAnimationBinding()
{
    if (gSpriteRendererAnimationBinding == nullptr)
        return;
    // The object was built with placement new in labelled memory, so it is destroyed by hand and
    // freed under the same label.
    gSpriteRendererAnimationBinding->~SpriteRendererAnimationBinding();
    FreeLabeled(gSpriteRendererAnimationBinding, kMemAnimation);
    gSpriteRendererAnimationBinding = nullptr;
}

const SpriteRendererAnimationBinding* GetSpriteRendererAnimationBinding()
{
    return gSpriteRendererAnimationBinding;
}
