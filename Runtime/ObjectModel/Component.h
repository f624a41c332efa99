#pragma once

#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/ObjectModel/NativeMessage.h"
#include "Runtime/ObjectModel/ObjectReferenceTransfer.h"

#include <cstdint>

struct GCMarkingContext;

namespace Radir
{
class GameObject;

// Why a component stops being active (Component::Deactivate).
enum DeactivateOperation : int
{
    kNormalDeactivate = 0, // its game object left the active hierarchy
    kWillDestroySingleComponentDeactivate = 1, // the component itself is being destroyed
    kWillDestroyGameObjectDeactivate = 2, // its game object's hierarchy is being destroyed
};

// Base of everything that sits on a game object. Holds the back pointer to the owner, which the
// game object sets when it attaches the component and clears when it removes it. Main thread.
class Component : public EditorExtension
{
    RADIR_OBJECT_CLASS(Component, EditorExtension, 2)

public:
    Component(MemoryLabel label, ObjectCreationMode mode);
    ~Component() override;

    void OnAfterLoad(AwakeFromLoadMode /*mode*/) override { }
    void CheckConsistency() override;
    // The game object's name; the class name while detached.
    const char* GetName() const override;
    void SetName(const char* name) override;
    void RunTransfer(StreamWriteTransfer& transfer) override;
    void RunTransfer(StreamReadTransfer& transfer) override;
    void RunTransfer(PPtrRemapTransfer& transfer) override;
    void RunTransfer(TypeTreeBuildTransfer& transfer) override;
    void RunTransfer(SwappedStreamReadTransfer& transfer) override;
    void RunTransfer(TypeTreeReadTransfer& transfer) override;

    // Slots 23 to 26.
    virtual uint32_t GetMessageInterest() { return 0; }
    virtual void OnMessageInterestChanged(uint32_t /*mask*/) { }
    virtual void OnBeforeDestroy() { }
    virtual void Deactivate(DeactivateOperation /*operation*/) { }

    GameObject* GetGameObjectPtr() const { return m_GameObject; }
    GameObject& GetGameObject() const { return *m_GameObject; }
    // Only the game object's own list code sets the owner.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }

    // The game object's dispatch; nothing while detached.
    void DispatchMessage(const NativeMessage& message, MessageArgument& argument);
    void DispatchMessage(const NativeMessage& message);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // The unused-asset collection's reference list of a component: its game object.
    void MarkDependencies(GCMarkingContext& context) const;

private:
    GameObject* m_GameObject = nullptr;
};

template<class TransferFunction> void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Cloning rebuilds the links itself.
    if (transfer.GetFlags() & kTransferSkipHierarchyLinks)
        return;
    TransferObjectPointer(transfer, m_GameObject, "m_GameObject", 0x10041);
}
} // namespace Radir
