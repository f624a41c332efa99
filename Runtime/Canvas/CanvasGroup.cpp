/*
 * Stores a group's alpha and flags, announces changes to the transform hierarchy below, and folds
 * nested group alphas into one factor. The setters return early on an unchanged value and
 * otherwise store it before calling NotifyChanged, so a receiver that reads the group during the
 * broadcast sees the new state. Loading and the two hierarchy messages lead to the same broadcast.
 * No alpha travels with the message: the canvas renderers mark themselves dirty and call
 * ComputeGroupAlpha when they next flush.
 */
#include "Runtime/Canvas/CanvasGroup.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>

namespace UI
{
RADIR_IMPLEMENT_OBJECT_CLASS(CanvasGroup)
RADIR_IMPLEMENT_RUN_TRANSFER(CanvasGroup)

namespace
{
void CanvasGroupHierarchyMessage(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<CanvasGroup*>(receiver)->NotifyChanged();
}

float ClampAlpha(float alpha)
{
    return std::clamp(alpha, 0.0f, 1.0f);
}
} // namespace

CanvasGroup::CanvasGroup(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

void CanvasGroup::InitializeClass()
{
    RegisterMessageCallback(kClassID, kTransformParentChanged, &CanvasGroupHierarchyMessage, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kTransformChildrenChanged, &CanvasGroupHierarchyMessage, kMessageParameterNone);
}

void CanvasGroup::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // The broadcast is left out only when both bits are set: a mode of 1 or 4 alone still
    // announces the group, 5 does not.
    if ((mode & (1 | 4)) != (1 | 4))
        NotifyChanged();
}

void CanvasGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // A NaN alpha from a file would reach every element below as a NaN colour.
    m_Alpha = std::isnan(m_Alpha) ? 1.0f : ClampAlpha(m_Alpha);
}

// A NaN alpha is ignored: clamping keeps it NaN, and every element below would draw a NaN colour.
void CanvasGroup::SetAlpha(float alpha)
{
    if (alpha == m_Alpha || std::isnan(alpha))
        return;
    m_Alpha = ClampAlpha(alpha);
    NotifyChanged();
}

void CanvasGroup::SetInteractable(bool interactable)
{
    if (interactable == m_Interactable)
        return;
    m_Interactable = interactable;
    NotifyChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool blocksRaycasts)
{
    if (blocksRaycasts == m_BlocksRaycasts)
        return;
    m_BlocksRaycasts = blocksRaycasts;
    NotifyChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignoreParentGroups)
{
    if (ignoreParentGroups == m_IgnoreParentGroups)
        return;
    m_IgnoreParentGroups = ignoreParentGroups;
    NotifyChanged();
}

void CanvasGroup::NotifyChanged()
{
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    MessageArgument argument;
    if (Transform* transform = gameObject->GetTransform())
        transform->BroadcastMessageToHierarchy(kCanvasGroupChanged, argument);
}

float ComputeGroupAlpha(Transform* transform, Transform* stop, float factor)
{
    // With groups of alpha 0.5 and 0.4 on the way up and a factor of 0.5, the result is 0.1. If
    // the lower group ignores its parents, the walk ends there with 0.5.
    float result = 1.0f;
    for (; transform != nullptr && transform != stop; transform = transform->GetParent())
    {
        Radir::GameObject* gameObject = transform->GetGameObjectPtr();
        auto* group = gameObject != nullptr
            ? static_cast<CanvasGroup*>(gameObject->GetComponentExactClass(CanvasGroup::kClassID))
            : nullptr;
        // A disabled group is passed over entirely, so its ignore-parents flag does not end the
        // walk either.
        if (group == nullptr || !group->GetEnabled())
            continue;
        result *= group->GetAlpha();
        if (group->GetIgnoreParentGroups())
            return result;
    }
    return result * factor;
}
} // namespace UI
