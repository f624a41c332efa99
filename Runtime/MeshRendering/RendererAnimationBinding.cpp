/*
 * Lets animation curves read and replace a renderer's material slots. GenerateBinding parses the
 * slot number out of the attribute path, BindValue moves it into the bound curve, and the get and
 * set calls read it back from there while the animation plays. Registration creates two binding
 * objects held in globals and hands them to the animation module, and the matching clean-up
 * destroys them.
 */
#include "Runtime/MeshRendering/RendererAnimationBinding.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/MeshRendering/RendererMaterialAnimationBinding.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// These two own the binding objects and are created and destroyed together, so a test of the first
// stands for both.
RendererAnimationBinding* gRendererAnimationBinding = nullptr;
RendererMaterialAnimationBinding* gRendererMaterialAnimationBinding = nullptr;

constexpr const char kMaterialSlotPrefix[] = "m_Materials.Array.data[";

Renderer* BoundRenderer(const GenericBoundCurve& bound)
{
    return Object::DynamicCast<Renderer>(bound.targetObject);
}

// The bound slot when the renderer has it, else -1.
int BoundSlot(const GenericBoundCurve& bound, const Renderer& renderer)
{
    // The pointer field carries a slot number and never an address, so it must not be
    // dereferenced. It is compared with the current material count on each use, because the count
    // can change after binding.
    const intptr_t slot = reinterpret_cast<intptr_t>(bound.targetPtr);
    return slot >= 0 && slot < renderer.GetMaterialCount() ? int(slot) : -1;
}

template<class T> T* CreateBinding()
{
    // DestroyBinding has to free with the same memory label, and runs the destructor by hand to
    // match the placement new.
    void* memory = MallocLabeled(sizeof(T), alignof(T), kMemAnimation, 0, __FILE_NAME__, __LINE__);
    return new (memory) T();
}

template<class T> void DestroyBinding(T*& binding)
{
    if (binding == nullptr)
        return;
    binding->~T();
    FreeLabeled(binding, kMemAnimation);
    // Taken by reference so the global itself becomes null: a repeated clean-up does nothing and a
    // later registration can create the binding again.
    binding = nullptr;
}
} // namespace

void RendererAnimationBinding::SetPPtrValue(const GenericBoundCurve& bound, int32_t instanceID) const
{
    Renderer* renderer = BoundRenderer(bound);
    if (renderer == nullptr)
        return;
    const int slot = BoundSlot(bound, *renderer);
    // SetMaterialInstanceID does no bounds check of its own, so this test is what keeps a stale
    // slot from writing outside the array.
    if (slot >= 0)
        renderer->SetMaterialInstanceID(instanceID, slot);
}

int32_t RendererAnimationBinding::GetPPtrValue(const GenericBoundCurve& bound) const
{
    const Renderer* renderer = BoundRenderer(bound);
    if (renderer == nullptr)
        return 0;
    const int slot = BoundSlot(bound, *renderer);
    return slot >= 0 ? renderer->GetMaterialInstanceID(slot) : 0;
}

bool RendererAnimationBinding::GenerateBinding(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const
{
    // Leaves out the terminating zero that sizeof counts, so the pointer lands on the first digit.
    const size_t prefixLength = sizeof(kMaterialSlotPrefix) - 1;
    if (!isPPtrCurve || attribute == nullptr || std::strchr(attribute, ']') == nullptr
        || std::strncmp(attribute, kMaterialSlotPrefix, prefixLength) != 0)
        return false;
    // Parsing stops at the bracket: "m_Materials.Array.data[2]" gives slot 2.
    const long slot = std::strtol(attribute + prefixLength, nullptr, 10);
    // Only -1 is named as refused; any negative slot would index before the material array.
    if (slot < 0 || slot > INT_MAX)
        return false;
    binding.attribute = uint32_t(slot);
    return true;
}

int32_t RendererAnimationBinding::BindValue(
    Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const
{
    if (Object::DynamicCast<Renderer>(&target) == nullptr)
        return -1;
    // The slot is not checked against the material count here; BoundSlot does that when the curve
    // is applied. The returned class id tells the caller what kind of object the curve holds, and
    // -1 refuses the target.
    bound.targetPtr = reinterpret_cast<void*>(intptr_t(binding.attribute));
    return Radir::Material::kClassID;
}

void RegisterRendererAnimationBindings()
{
    IAnimation* animation = GetIAnimation();
    // The second test makes a repeated call harmless: the existing bindings stay and nothing is
    // registered twice.
    if (animation == nullptr || gRendererAnimationBinding != nullptr)
        return;
    gRendererAnimationBinding = CreateBinding<RendererAnimationBinding>();
    gRendererMaterialAnimationBinding = CreateBinding<RendererMaterialAnimationBinding>();
    animation->RegisterBinding(
        Renderer::kClassID, RendererAnimationBinding::kCustomBindingType, gRendererAnimationBinding);
    animation->RegisterBinding(
        Renderer::kClassID, RendererMaterialAnimationBinding::kCustomBindingType, gRendererMaterialAnimationBinding);
}

void UnregisterRendererAnimationBindings()
{
    DestroyBinding(gRendererAnimationBinding);
    DestroyBinding(gRendererMaterialAnimationBinding);
}
