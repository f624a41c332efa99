/*
 * Implements the scene node that owns an ordered component list and derives its activation,
 * message interest and active-list membership from it. Activation runs in two phases: a recursive
 * pass recomputes the cached state of the subtree and queues components, then the queue wakes
 * them. Changes to the list advance a shared counter, which lets kept component searches notice
 * that they are stale. Loading fills the list with stored class ids and resolved pointers;
 * CheckConsistency then repairs it in a fixed order, and OnAfterLoad computes the interest mask
 * and links the object into the tagged or untagged list.
 */
#include "Runtime/ObjectModel/GameObject.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/UnloadUnusedAssets.h"

#include <atomic>
#include <cstring>
#include <new>

namespace Radir
{
RADIR_IMPLEMENT_OBJECT_CLASS(GameObject)
RADIR_IMPLEMENT_RUN_TRANSFER(GameObject)

namespace
{
ActiveGameObjectLists* gActiveGameObjectLists = nullptr;
GameObject::ConflictingClassesQuery gConflictingClassesQuery = nullptr;
GameObject::AddComponentFunction gAddComponentFunction = nullptr;
// Loading threads read game objects too.
std::atomic<uint32_t> gComponentChangeCount {0};

// Compares against exactly two class ids, so a class merely derived from Transform would not
// count.
bool IsTransformKind(int classID)
{
    return classID == kTransformClassID || classID == kRectTransformClassID;
}

// An empty entry yields 0, which lets the repairs below compare entries by id without a null check
// of their own.
InstanceID EntryInstanceID(const ComponentPair& entry)
{
    return entry.component != nullptr ? entry.component->GetInstanceID() : 0;
}

// The stored form of one component list entry.
struct ComponentPairReference
{
    // Mirrors ComponentPair with a PPtr in place of the raw pointer, since an address means
    // nothing in stored data. The names and the order of the two fields are part of the stored
    // form.
    int32_t first = 0;
    PPtr<Component> second;

    static const char* GetTypeString() { return "pair"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// Without an installed function the component is created here, put in its default state by Reset
// and only then attached, because AttachComponent already calls OnAfterLoad on it. Returns null
// when the class cannot be created or is not a Component.
Component* AddComponentForRepair(GameObject& gameObject, int classID)
{
    if (gAddComponentFunction != nullptr)
        return gAddComponentFunction(gameObject, classID);
    Component* component
        = Object::DynamicCast<Component>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    if (component == nullptr)
        return nullptr;
    component->Reset();
    gameObject.AttachComponent(*component);
    return component;
}

void LogGameObjectError(const GameObject& gameObject, const CoreString& message)
{
    RADIR_LOG_ERROR_OBJECT(message.c_str(), gameObject.GetInstanceID());
}
} // namespace

ActiveGameObjectLists* GetActiveGameObjectLists()
{
    return gActiveGameObjectLists;
}

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode)
    , m_Component(label)
    , m_ActiveGONode(this)
{
}

// Counts as a component change, so an answer kept from a search on this object is not taken as
// current after it is gone.
GameObject::~GameObject()
{
    NoteComponentChange();
}

uint32_t GameObject::GetComponentChangeCount()
{
    return gComponentChangeCount.load(std::memory_order_relaxed);
}

const std::atomic<uint32_t>& GameObject::ComponentChangeCounter()
{
    return gComponentChangeCount;
}

// Relaxed order is enough for a plain change count: increments from several threads are not lost,
// but the counter publishes no other data. Code that needs to see the list itself across threads
// must synchronize by other means.
void GameObject::NoteComponentChange()
{
    gComponentChangeCount.fetch_add(1, std::memory_order_relaxed);
}

// Calling it again is harmless: existing lists stay, together with the nodes linked into them.
void GameObject::InitializeClass()
{
    if (gActiveGameObjectLists != nullptr)
        return;
    void* memory = AllocateForNew(
        sizeof(ActiveGameObjectLists), kMemBaseObject, alignof(ActiveGameObjectLists), __FILE__, __LINE__);
    gActiveGameObjectLists = new (memory) ActiveGameObjectLists();
}

void GameObject::CleanupClass()
{
    if (gActiveGameObjectLists != nullptr)
    {
        // The lists were built with placement new in labeled memory, so the destructor is called
        // by hand and the memory is returned under the same label. Clearing the pointer makes
        // UpdateActiveGONode stop linking and lets InitializeClass build new lists.
        gActiveGameObjectLists->~ActiveGameObjectLists();
        FreeLabeled(gActiveGameObjectLists, kMemBaseObject);
        gActiveGameObjectLists = nullptr;
    }
    CleanupMessageDispatchTable();
}

void GameObject::SetConflictingClassesQuery(ConflictingClassesQuery query)
{
    gConflictingClassesQuery = query;
}

void GameObject::SetAddComponentFunction(AddComponentFunction function)
{
    gAddComponentFunction = function;
}

// One body serves reading, writing, remapping and type-tree building, so the order of the Transfer
// calls is the stored layout. Moving, adding or dropping a field changes the format and needs a
// new version with handling for the old one.
template<class TransferFunction> void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);

    if (!(transfer.GetFlags() & kTransferSkipHierarchyLinks))
    {
        // The list goes through a temporary copy of references. It is filled from the current
        // components first so that a writing transfer has something to store; a reading transfer
        // replaces the contents.
        dynamic_array<ComponentPairReference> references(kMemTempAlloc);
        references.resize_initialized(m_Component.size());
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            references[i].first = m_Component[i].classID;
            references[i].second = PPtr<Component>(m_Component[i].component);
        }
        transfer.Transfer(references, "m_Component", 0x10041);

        // Besides readers, a transfer that has IsWritingBack and returns true from it, such as one
        // that remaps references, also puts its result back into the list. The requires test keeps
        // this compiling for transfers without that method.
        bool store = TransferFunction::kIsReading;
        if constexpr (requires { transfer.IsWritingBack(); })
            store = transfer.IsWritingBack();
        if (store)
        {
            NoteComponentChange();
            // Uninitialized growth is fine only because the loop sets both fields of each entry.
            m_Component.resize_uninitialized(references.size());
            for (size_t i = 0; i < references.size(); ++i)
            {
                // The stored class id is kept even when the component does not resolve. The entry
                // then has a null pointer but still knows its class, which RemoveMissingComponents
                // uses to name what was lost.
                const InstanceID instanceID = references[i].second.GetInstanceID();
                m_Component[i].classID = references[i].first;
                if constexpr (TransferFunction::kIsReading)
                    m_Component[i].component = ResolveReadReference<Component>(instanceID, transfer.GetFlags());
                else
                    m_Component[i].component = Object::DynamicCast<Component>(Object::IDToPointer(instanceID));
            }
        }
    }

    transfer.Transfer(m_Layer, "m_Layer");
    // The name passes through a CoreString because the member is a shared string. It is assigned
    // back only by readers and only when the text differs, so an unchanged name keeps its storage.
    CoreString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        if (name != m_Name.c_str())
            m_Name.assign(name.c_str(), GetMemoryLabel());
    }
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    transfer.Align();

    // Files of version 3 and older kept prefab assets inactive; they are active now.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(3) && IsPersistent())
            m_IsActive = true;
    }
}

// The text is compared with strcmp, so name must not be null.
void GameObject::SetName(const char* name)
{
    if (std::strcmp(name, m_Name.c_str()) != 0)
        m_Name.assign(name, GetMemoryLabel());
}

// Components carry the same flags as their game object; AttachComponent does the same for one that
// joins later.
void GameObject::SetHideFlags(int flags)
{
    Object::SetHideFlags(flags);
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr)
            entry.component->SetHideFlags(flags);
    }
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

// Needed after a transfer, which fills the list and the tag without touching the interest mask or
// the active lists.
void GameObject::OnAfterLoad(AwakeFromLoadMode /*mode*/)
{
    UpdateMessageInterest();
    UpdateActiveGONode();
}

// ---- Component list ------------------------------------------------------------------------

void GameObject::AttachComponent(Component& component)
{
    // The order matters: the component is in the list and knows its owner and hide flags before
    // OnAfterLoad runs, so it can already look up its siblings from there. The interest mask is
    // collected last, once the component has woken.
    NoteComponentChange();
    m_Component.push_back({component.QueryClassID(), &component});
    component.SetGameObjectInternal(this);
    component.SetHideFlags(GetHideFlags());
    component.OnAfterLoad(IsActiveInHierarchy() ? kAwakeActivated : kAwakeDefault);
    UpdateMessageInterest();
}

// Links entry and owner only. Hide flags, OnAfterLoad and the interest mask are left alone, so the
// caller has to see to them, for instance through the game object's own OnAfterLoad.
void GameObject::AppendComponentRaw(Component& component)
{
    NoteComponentChange();
    m_Component.push_back({component.QueryClassID(), &component});
    component.SetGameObjectInternal(this);
}

// The index is not checked and must be inside the list. The component is detached, not destroyed.
// It leaves the list before kDidRemoveComponent goes out, so the remaining components receive the
// message and the removed one does not.
void GameObject::RemoveComponentAtIndex(int index)
{
    NoteComponentChange();
    Component* component = m_Component[size_t(index)].component;
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
    {
        component->SetGameObjectInternal(nullptr);
        MessageArgument argument = MessageArgument::Pointer(Component::kClassID, component);
        DispatchMessage(kDidRemoveComponent, argument);
    }
    UpdateMessageInterest();
}

// Searching for null finds the first empty entry rather than giving -1, so callers that may hold
// null must test for it separately.
int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component == component)
            return int(i);
    }
    return -1;
}

// Trusts the class id kept in the entry for the cast, and returns the first match, which is null
// if that entry is empty. EnsureUniqueTransform puts the Transform at index 0, so the loop
// normally ends at once.
Transform* GameObject::GetTransform() const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (IsTransformKind(entry.classID))
            return static_cast<Transform*>(entry.component);
    }
    return nullptr;
}

Component* GameObject::GetComponentExactClass(int classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.classID == classID)
            return entry.component;
    }
    return nullptr;
}

// Accepts derived classes, unlike GetComponentExactClass: asking for kTransformClassID also finds
// a RectTransform if the registry derives it from Transform. The earliest entry in list order
// wins.
Component* GameObject::GetComponentByClass(int classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (Object::IsDerivedFromClassID(entry.classID, classID))
            return entry.component;
    }
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentPair& entry : m_Component)
        count += Object::IsDerivedFromClassID(entry.classID, classID) ? 1 : 0;
    return count;
}

// The outer loop walks the components, so with several conflicts the result is the one earliest in
// the component list, whatever the order of the conflict list.
Component* GameObject::FindConflictingComponent(int classID) const
{
    const dynamic_array<int>* conflicts
        = gConflictingClassesQuery != nullptr ? gConflictingClassesQuery(classID) : nullptr;
    if (conflicts == nullptr || conflicts->empty())
        return nullptr;
    for (const ComponentPair& entry : m_Component)
    {
        for (int conflicting : *conflicts)
        {
            if (Object::IsDerivedFromClassID(entry.classID, conflicting))
                return entry.component;
        }
    }
    return nullptr;
}

// ---- Activation ----------------------------------------------------------------------------

bool GameObject::ComputeActiveInHierarchy() const
{
    // An asset in a file is never part of a live hierarchy.
    bool active = m_IsActive && !IsPersistent();
    // The object's own answer is cached first and corrected if a parent says otherwise. An object
    // with its flag set under an inactive father goes from 1 to 0 here. The father's query climbs
    // on to the root and fills the caches on the way; an object that is off itself never asks.
    m_IsActiveCached = active ? 1 : 0;
    if (active)
    {
        const Transform* transform = GetTransform();
        if (transform != nullptr && transform->GetParent() != nullptr)
        {
            if (const GameObject* father = transform->GetParent()->GetGameObjectPtr())
            {
                active = father->IsActiveInHierarchy();
                m_IsActiveCached = active ? 1 : 0;
            }
        }
    }
    return active;
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

// Asking first also fills the cache, which the pass needs as the old state to compare with. Under
// an inactive father the flag is set, but the state stays 0 and no component is woken.
void GameObject::Activate()
{
    if (IsActiveInHierarchy())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    // Must be read before the flag is cleared, because it both decides whether a pass is needed
    // and caches the old state. Otherwise an uncached object would compute 0 from the new flag and
    // skip deactivating its components.
    const bool wasActive = IsActiveInHierarchy();
    m_IsActive = false;
    if (wasActive)
        ActivateAwakeRecursively(operation);
}

// For when something outside the object's own flag may have changed the answer, such as a new
// parent. With nothing cached there is no old state to correct, and the next query works it out.
void GameObject::RefreshActivation()
{
    if (m_IsActiveCached != kActiveUnknown)
        ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    ActivateAwakeRecursivelyInternal(operation, queue);
    // Components wake only once the whole subtree knows its new state.
    queue.AwakeAll(kAwakeActivated, false);
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& queue)
{
    // Stops re-entry, for example when a component's Deactivate switches the same game object
    // again. Queued components wake after the whole recursion has returned and the flags are
    // cleared, so switching from there is not refused by this check.
    if (m_ActivationInProgress)
    {
        RADIR_LOG_ERROR_OBJECT("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_ActivationInProgress = true;

    bool changed = true;
    bool active;
    // Without a cached state there is nothing to compare, so changed stays true and the components
    // are processed. Otherwise the old value is dropped and recomputed: 1 before and 0 now means
    // changed, 1 before and 1 now means the components are left alone.
    if (m_IsActiveCached == kActiveUnknown)
        active = IsActiveInHierarchy();
    else
    {
        const bool wasActive = m_IsActiveCached != 0;
        m_IsActiveCached = kActiveUnknown;
        active = IsActiveInHierarchy();
        changed = wasActive != active;
    }

    // Children first, so a parent's components see their subtree already switched.
    if (Transform* transform = GetTransform())
    {
        // Children are visited even when this object did not change. Each one recomputes from its
        // father's cache, which was refreshed above, so the parent's state has to be settled
        // before this loop.
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                child->ActivateAwakeRecursivelyInternal(operation, queue);
        }
    }

    if (changed)
    {
        // Deactivation reaches the components right away, while activation only queues them for
        // AwakeAll. The size is read again on each turn because Deactivate may run code that
        // alters the list.
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].component;
            if (component == nullptr)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
                component->Deactivate(operation);
        }
        // Only the transition moves the node, so an object whose state did not change keeps its
        // place in its list.
        if (active)
            UpdateActiveGONode();
        else
            m_ActiveGONode.RemoveFromList();
    }
    m_ActivationInProgress = false;
}

void GameObject::WillDestroyGameObject()
{
    // Set before the callbacks, so an UpdateMessageInterest triggered from OnBeforeDestroy leaves
    // the mask at 0 and does not notify the components.
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->OnBeforeDestroy();
    }
}

// ---- Layer, tag, name ----------------------------------------------------------------------

void GameObject::SetLayer(int layer)
{
    // The cast folds both bounds into one test: -1 becomes 4294967295 and is refused like 32. The
    // limit also keeps the shift in GetLayerMask within its 32 bits.
    if (uint32_t(layer) >= 32)
    {
        RADIR_LOG_ERROR_OBJECT(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]", GetInstanceID());
        return;
    }
    m_Layer = uint32_t(layer);
    DispatchMessage(kLayersChanged);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    // The tag decides between the two active lists, so the node is linked again before the message
    // tells components about the change. Going from 0 to 5 moves an active object from untagged to
    // tagged.
    UpdateActiveGONode();
    DispatchMessage(kLayersChanged);
}

// A plain field copy: it sends no message and runs no activation pass. The cached state is reset
// because the target may sit under another parent, where the same flag can give another answer.
void GameObject::CopyGameObjectState(const GameObject& source, GameObject& target)
{
    target.m_Layer = source.m_Layer;
    target.m_Tag = source.m_Tag;
    target.m_IsActive = source.m_IsActive;
    target.m_Name.assign(source.m_Name);
    target.m_IsActiveCached = kActiveUnknown;
}

// ---- Messages ------------------------------------------------------------------------------

void GameObject::UpdateMessageInterest()
{
    // Components are told only when the combined mask differs from the previous one. During
    // destruction the mask stays 0 and nobody is told.
    const uint32_t previous = m_MessageInterest;
    m_MessageInterest = 0;
    if (m_IsDestroying)
        return;
    CollectMessageInterest();
    if (m_MessageInterest == previous)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->OnMessageInterestChanged(m_MessageInterest);
    }
}

void GameObject::CollectMessageInterest()
{
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            mask |= component->GetMessageInterest();
    }
    m_MessageInterest = mask;
}

void GameObject::DispatchMessage(const NativeMessage& message, MessageArgument& argument)
{
    // The count is re-read: a handler may add components, and they hear the message too.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            DispatchMessageToComponent(component, message, argument);
    }
}

void GameObject::DispatchMessage(const NativeMessage& message)
{
    MessageArgument argument;
    DispatchMessage(message, argument);
}

// Asks the dispatch table by class for each present component instead of using the interest mask.
// Before the table is built the answer is false.
bool GameObject::WillHandleMessage(const NativeMessage& message)
{
    const MessageDispatchTable* table = GetMessageDispatchTable();
    if (table == nullptr)
        return false;
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr && table->WillHandleMessage(entry.component, entry.classID, message))
            return true;
    }
    return false;
}

void GameObject::UpdateActiveGONode()
{
    // Always unlinks first, so the node is in at most one list and a repeated call moves an active
    // object to the end of its list. Inactive objects, and all objects while the lists do not
    // exist, stay unlinked.
    m_ActiveGONode.RemoveFromList();
    if (gActiveGameObjectLists == nullptr || !IsActiveInHierarchy())
        return;
    if (m_Tag != 0)
        gActiveGameObjectLists->tagged.push_back(m_ActiveGONode);
    else
        gActiveGameObjectLists->untagged.push_back(m_ActiveGONode);
}

// ---- Consistency repair --------------------------------------------------------------------

void GameObject::CheckConsistency()
{
    // The order of the repairs matters. Duplicates go first, since a Transform listed twice would
    // otherwise reach EnsureUniqueTransform as two Transforms and be merged into itself and
    // destroyed. Class ids are corrected before the Transforms are counted, because that count and
    // the merge select entries by id.
    NoteComponentChange();
    Super::CheckConsistency();
    RemoveDuplicateComponents();
    RemoveMissingComponents();
    for (ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr && entry.classID != entry.component->QueryClassID())
            entry.classID = entry.component->QueryClassID();
    }
    RepairComponentBackReferences();

    // Counted before the merge, which would leave one and hide the problem from the error below.
    int transformCount = 0;
    for (const ComponentPair& entry : m_Component)
        transformCount += IsTransformKind(entry.classID) ? 1 : 0;
    EnsureUniqueTransform(false, false);
    if (transformCount >= 2)
    {
        RADIR_LOG_ERROR_OBJECT(IsPersistent()
                ? "Prefab has multiple Transform components! Removing them automatically would not be safe."
                : "GameObject has multiple Transform components! Merged into single one.",
            GetInstanceID());
    }
}

// Keeps the first of several entries with the same instance id. Empty entries all have id 0, so
// they collapse into one, which is left to RemoveMissingComponents. After an erase j stays put, as
// the next entry has moved into its place.
void GameObject::RemoveDuplicateComponents()
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const InstanceID instanceID = EntryInstanceID(m_Component[i]);
        for (size_t j = i + 1; j < m_Component.size();)
        {
            if (EntryInstanceID(m_Component[j]) != instanceID)
            {
                ++j;
                continue;
            }
            LogGameObjectError(*this,
                FormatString("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                    GetClassName(), GetName(), Object::ClassNameOf(m_Component[j].classID)));
            m_Component.erase(m_Component.begin() + j);
        }
    }
}

void GameObject::RemoveMissingComponents()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        const InstanceID instanceID = EntryInstanceID(m_Component[i]);
        if (DoesObjectWithInstanceIDExist(instanceID))
        {
            ++i;
            continue;
        }
        // A real class id means the component was expected and its loss is reported. Entries
        // already marked as missing are cleaned up without an error.
        if (m_Component[i].classID != kMissingComponentClassID)
        {
            LogGameObjectError(*this,
                FormatString("Component %s could not be loaded when loading game object. Cleaning up!",
                    Object::ClassNameOf(m_Component[i].classID)));
        }
        else
            DestroyObjectByInstanceID(instanceID);
        m_Component.erase(m_Component.begin() + i);
    }
}

// Three cases: a component that points back here stays, one with no owner is adopted, and one
// owned by another game object loses its entry here. In the last case the component is not
// destroyed, since the other object may still list it.
void GameObject::RepairComponentBackReferences()
{
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        GameObject* owner = component != nullptr ? component->GetGameObjectPtr() : nullptr;
        if (component != nullptr && owner == this)
        {
            ++i;
            continue;
        }
        if (component != nullptr && owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            LogGameObjectError(*this,
                FormatString("Component (%s) has a broken GameObject reference. Fixing!", component->GetClassName()));
            ++i;
            continue;
        }
        const char* className
            = component != nullptr ? component->GetClassName() : Object::ClassNameOf(m_Component[i].classID);
        LogGameObjectError(*this, FormatString("Failed to load component (%s)! Removing it!", className));
        if (component != nullptr)
            component->SetHideFlags(61);
        m_Component.erase(m_Component.begin() + i);
    }
}

// Passes ids rather than pointers to the marking and skips empty entries.
void GameObject::MarkDependencies(GCMarkingContext& context) const
{
    for (const ComponentPair& pair : m_Component)
    {
        if (pair.component != nullptr)
            GCMarkInstanceID(pair.component->GetInstanceID(), context);
    }
}

bool GameObject::EnsureUniqueTransform(bool preferLater, bool allowOnPersistent)
{
    NoteComponentChange();
    int found = 0;
    Transform* survivor = nullptr;
    size_t survivorIndex = 0;
    bool mixedPairMerged = false;

    // Keeps one survivor while walking the list. For Transform A, RectTransform B, Transform C
    // with preferLater false, B replaces A and takes its hierarchy and local values; C then hands
    // its hierarchy to B without its values.
    for (size_t i = 0; i < m_Component.size();)
    {
        Transform* transform = IsTransformKind(m_Component[i].classID)
            ? Object::DynamicCast<Transform>(m_Component[i].component)
            : nullptr;
        if (transform == nullptr)
        {
            ++i;
            continue;
        }
        ++found;
        if (survivor == nullptr)
        {
            survivor = transform;
            survivorIndex = i++;
            continue;
        }
        // A prefab asset is left as it is at the second Transform unless the caller allows the
        // merge; the move to the front is skipped as well.
        if (IsPersistent() && !allowOnPersistent)
            return false;

        const bool sameKind = transform->QueryClassID() == survivor->QueryClassID();
        if (sameKind || mixedPairMerged || (survivor->QueryClassID() == kRectTransformClassID && !preferLater))
        {
            // Local values are copied only in the first merge of two different kinds. Merges
            // within one kind, and those after a mixed merge, move just the hierarchy links, so
            // the survivor keeps its pose. The links must move before the old Transform is
            // destroyed.
            MoveTransformHierarchy(*transform, *survivor, !sameKind && !mixedPairMerged);
            mixedPairMerged |= !sameKind;
            m_Component.erase(m_Component.begin() + i);
            DestroyObjectNow(transform);
            continue;
        }
        // A Transform followed by a RectTransform, or a later kind preferred: the later one
        // survives and takes the earlier one's place in the hierarchy.
        mixedPairMerged = true;
        MoveTransformHierarchy(*survivor, *transform, true);
        m_Component.erase(m_Component.begin() + survivorIndex);
        DestroyObjectNow(survivor);
        survivor = transform;
        // Erasing the earlier entry shifts the later one down by one: with the old survivor at 0
        // and the new one at 2, it is now at 1, and i already names the next entry to look at.
        survivorIndex = i - 1;
    }

    if (survivor == nullptr)
    {
        RADIR_LOG_ERROR_OBJECT("Transform component could not be found on game object. Adding one!", GetInstanceID());
        Component* added = AddComponentForRepair(*this, kTransformClassID);
        const int index = GetComponentIndex(added);
        // Both tests are needed, since a null result could match an empty entry and give a valid
        // index.
        if (added == nullptr || index < 0)
            return false;
        survivorIndex = size_t(index);
    }

    if (survivorIndex != 0)
    {
        // The entry is copied before the erase, which shifts the others. Their relative order is
        // kept: A, B, T becomes T, A, B.
        const ComponentPair entry = m_Component[survivorIndex];
        m_Component.erase(m_Component.begin() + survivorIndex);
        m_Component.insert(m_Component.begin(), entry);
    }
    // A Transform added above is not counted, so the result is false for none as well as for
    // several; true means that nothing had to be added or merged.
    return found == 1;
}
} // namespace Radir
