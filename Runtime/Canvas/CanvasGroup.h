#pragma once

#include "Runtime/ObjectModel/Behaviour.h"

class Transform;

namespace UI
{
// Fades, disables or makes click-through the subtree below its game object. Only the alpha
// matters to the native canvas; the flags are read by script components. Every change is
// announced with "OnCanvasGroupChanged" to the game object and its descendants.
//
// Threads: main thread only.
class CanvasGroup : public Behaviour
{
    RADIR_OBJECT_CLASS(CanvasGroup, Behaviour, 225)

public:
    CanvasGroup(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() { }

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override { NotifyChanged(); }
    void RemoveFromManager() override { NotifyChanged(); }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable; }
    void SetInteractable(bool interactable);
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocksRaycasts);
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    // Scripts only read the flag; stored data and native callers set it.
    void SetIgnoreParentGroups(bool ignoreParentGroups);

    // Broadcasts "OnCanvasGroupChanged" while the game object is active in the hierarchy.
    void NotifyChanged();

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

template<class TransferFunction> void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", 0x800);
    transfer.Transfer(m_Interactable, "m_Interactable", 0x800);
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts", 0x800);
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups", 0x800);
    transfer.Align();
}

// The product of the alphas of the enabled groups from `transform` up to, not including, `stop`
// (none: above the root), times `factor`. A group that ignores parent groups ends the walk and
// leaves `factor` out.
float ComputeGroupAlpha(Transform* transform, Transform* stop, float factor);
} // namespace UI
