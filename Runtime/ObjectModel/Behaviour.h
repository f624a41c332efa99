#pragma once

#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>

class Behaviour;
// A behaviour's link in one update manager's lists; a behaviour embeds one per manager it joins.
using BehaviourListNode = ListNode<Behaviour>;

// A component that can be switched on and off. It is "added" while it is both enabled and on a
// game object active in the hierarchy; the added flag alone decides registration, so
// AddToManager and RemoveFromManager always alternate for one behaviour.
//
// Threads: main thread only.
class Behaviour : public Radir::Component
{
    RADIR_OBJECT_CLASS(Behaviour, Radir::Component, 8)

public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    RADIR_DECLARE_RUN_TRANSFER

    // Per-stage work called by the update managers.
    virtual void Update() { }
    virtual void FixedUpdate() { }
    virtual void LateUpdate() { }
    virtual void SetEnabled(bool enabled);
    // Each concrete class decides which managers or lists it joins.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAdded != 0; }
    void UpdateEnabledState(bool active);

    // Class hooks: the four update managers live from class initialisation to clean-up.
    static void InitializeClass();
    static void CleanupClass();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    bool IsGameObjectActive() const;

    uint8_t m_Enabled = 1;
    uint8_t m_IsAdded = 0;
};

template<class TransferFunction> void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}
