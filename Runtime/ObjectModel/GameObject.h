#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/NativeMessage.h"

#include <atomic>
#include <cstdint>

class AwakeFromLoadQueue;
class Transform;
struct GCMarkingContext;

namespace Radir
{
class Component;

// One entry of a game object's component list. The class id is kept beside the pointer so that
// lookups by class test one bit per entry without touching the component.
struct ComponentPair
{
    int32_t classID;
    Component* component;
};
static_assert(sizeof(ComponentPair) == 16);

// A scene node: an ordered list of components (normally the Transform first), a layer, a tag, a
// name and its own active flag. Works out whether it is active in the hierarchy, runs the
// activation passes over its subtree, keeps the OR of its components' message interests and is
// where native messages enter a game object.
//
// Threads: main thread only; nothing here is locked.
class GameObject : public EditorExtension
{
    RADIR_OBJECT_CLASS(GameObject, EditorExtension, 1)

public:
    using Container = dynamic_array<ComponentPair>;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;
    void RunTransfer(StreamWriteTransfer& transfer) override;
    void RunTransfer(StreamReadTransfer& transfer) override;
    void RunTransfer(PPtrRemapTransfer& transfer) override;
    void RunTransfer(TypeTreeBuildTransfer& transfer) override;
    void RunTransfer(SwappedStreamReadTransfer& transfer) override;
    void RunTransfer(TypeTreeReadTransfer& transfer) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Class-level set-up: the two active lists; the clean-up also frees the message dispatch
    // table.
    static void InitializeClass();
    static void CleanupClass();

    // ---- Component list ----------------------------------------------------------------------
    void AttachComponent(Component& component);
    void AppendComponentRaw(Component& component);
    void RemoveComponentAtIndex(int index);
    int GetComponentIndex(const Component* component) const;
    int GetComponentCount() const { return int(m_Component.size()); }
    Component& GetComponentAtIndex(int index) const { return *m_Component[size_t(index)].component; }
    Component* GetComponentPtrAtIndex(int index) const { return m_Component[size_t(index)].component; }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[size_t(index)].classID; }
    const Container& GetComponentContainer() const { return m_Component; }
    Container& GetComponentContainerInternal()
    {
        NoteComponentChange();
        return m_Component;
    }

    // Grows at every change of any game object's component list and whenever a behaviour joins
    // or leaves its managers: a kept answer of a component search is right while it stays.
    static uint32_t GetComponentChangeCount();
    // The counter itself, for script code that reads it at every kept search.
    static const std::atomic<uint32_t>& ComponentChangeCounter();
    static void NoteComponentChange();

    Transform* GetTransform() const;
    Component* GetComponentExactClass(int classID) const;
    Component* GetComponentByClass(int classID) const;
    // For class 114 the first behaviour whose managed object is of the script's class (or derives
    // from it), null without a script or when the script has no class; for any other class the
    // first component deriving from it. Defined with the component rules, which hold the
    // scripting hooks.
    Component* GetComponentOfClassOrScript(int classID, const Object* script) const;
    int CountDerivedComponents(int classID) const;
    Component* FindConflictingComponent(int classID) const;

    // What the component requirement registry says a class conflicts with. Installed by that
    // registry; without it nothing conflicts.
    using ConflictingClassesQuery = const dynamic_array<int>* (*)(int classID);
    static void SetConflictingClassesQuery(ConflictingClassesQuery query);

    // Adds a component by class id for the repairs below (missing Transform). The component
    // rules install their AddComponent; without it the component is created, reset and attached.
    using AddComponentFunction = Component* (*)(GameObject& gameObject, int classID);
    static void SetAddComponentFunction(AddComponentFunction function);

    // ---- Activation --------------------------------------------------------------------------
    bool IsActive() const { return m_IsActive; }
    // Inline for the answer already worked out: an animation pass asks it of every Animator.
    bool IsActiveInHierarchy() const
    {
        if (m_IsActiveCached != kActiveUnknown)
            return m_IsActiveCached != 0;
        return ComputeActiveInHierarchy();
    }
    void SetActive(bool active);
    void Activate();
    void Deactivate(DeactivateOperation operation);
    void RefreshActivation();
    bool IsActivating() const { return m_ActivationInProgress; }
    bool IsDestroying() const { return m_IsDestroying; }
    void WillDestroyGameObject();

    // ---- Layer, tag, name --------------------------------------------------------------------
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(int layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);
    static void CopyGameObjectState(const GameObject& source, GameObject& target);

    // ---- Messages ----------------------------------------------------------------------------
    uint32_t GetMessageInterest() const { return m_MessageInterest; }
    void UpdateMessageInterest();
    void CollectMessageInterest();
    void DispatchMessage(const NativeMessage& message, MessageArgument& argument);
    void DispatchMessage(const NativeMessage& message);
    bool WillHandleMessage(const NativeMessage& message);

    // ---- Active lists ------------------------------------------------------------------------
    void UpdateActiveGONode();
    bool IsInActiveList() const { return m_ActiveGONode.IsInList(); }

    // Merges further Transform-kind components into one survivor placed first; true when exactly
    // one was found.
    bool EnsureUniqueTransform(bool preferLater, bool allowOnPersistent);

    // The unused-asset collection's reference list of a game object: each of its components.
    void MarkDependencies(GCMarkingContext& context) const;

private:
    bool ComputeActiveInHierarchy() const;
    void ActivateAwakeRecursively(DeactivateOperation operation);
    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& queue);
    void RemoveDuplicateComponents();
    void RemoveMissingComponents();
    void RepairComponentBackReferences();

    Container m_Component;
    uint32_t m_Layer = 0;
    uint16_t m_Tag = 0;
    bool m_IsActive = false;
    // 0 inactive, 1 active, kActiveUnknown not yet worked out. Filled by the const query.
    mutable uint8_t m_IsActiveCached = kActiveUnknown;
    bool m_IsDestroying = false;
    bool m_ActivationInProgress = false;
    uint32_t m_MessageInterest = 0;
    SharedNameString m_Name;
    ListNode<GameObject> m_ActiveGONode;

    static constexpr uint8_t kActiveUnknown = 255;
};

// The two process-wide lists of game objects active in the hierarchy: those with a tag other
// than 0 and the untagged ones, each in the order the objects were linked. Created by
// GameObject::InitializeClass; null before.
struct ActiveGameObjectLists
{
    List<GameObject> tagged;
    List<GameObject> untagged;
};
ActiveGameObjectLists* GetActiveGameObjectLists();

// Moves the hierarchy links (and optionally the local pose) from one Transform to another; the
// repair of a game object with two Transform-kind components.
void MoveTransformHierarchy(Transform& from, Transform& to, bool copyLocalValues);
} // namespace Radir
