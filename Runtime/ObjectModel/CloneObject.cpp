/*
 * Clones an object, or a game object with its components and child subtree, in separate passes.
 * Production first creates the clones under the instance-id map lock, links the hierarchy and
 * records source and clone ids in a TempRemapTable. Each remaining object's data is then streamed
 * from source to clone, and references are remapped through that table. AwakeClones comes last;
 * CloneObject and InstantiateObject call it themselves, while the two Hierarchy functions leave it
 * to their caller.
 */
#include "Runtime/ObjectModel/CloneObject.h"

#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/RemapFunctorTempRemapTable.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/StreamWriteTransfer.h"

using Radir::Component;
using Radir::GameObject;

namespace
{
// Writing, reading and remapping all skip the hierarchy links, so the reader expects the layout
// the writer produced and the links made during production are not overwritten.
constexpr TransferFlags kCloneWriteFlags = kTransferSkipHierarchyLinks;
constexpr TransferFlags kCloneReadFlags = kTransferSkipHierarchyLinks | kTransferReadCloneCopy;

CloneScriptFunction gCloneScript = nullptr;

// Runs with the instance-id map lock held.
Object* ProduceCloneOfObject(const Object& source)
{
    // An id of 0 in lock-held mode gives the clone a new runtime id and inserts it into the map.
    // The script hook below therefore runs under the lock, before the source's serialized data has
    // been copied.
    Object* clone = Object::CreateByClassID(source.GetClassID(), 0, kMemBaseObject, kCreateObjectLockHeld);
    if (clone != nullptr && gCloneScript != nullptr
        && Object::IsDerivedFromClassID(clone->GetClassID(), kMonoBehaviourClassID))
        gCloneScript(*clone, source);
    return clone;
}

Object* ProduceSingleClone(const Object& source, TempRemapTable& table)
{
    Object* clone = ProduceCloneOfObject(source);
    // A failed clone leaves no pair, so the later passes over the table do not meet it.
    if (clone != nullptr)
        table.Add(source.GetInstanceID(), clone->GetInstanceID());
    return clone;
}

// Depth first: the game object, its components, then each child's subtree. Returns the clone's
// Transform, null without one. The links made here are what the stream leaves out.
Transform* ProduceGameObjectCloneHierarchy(
    const GameObject& source, const Transform* sourceTransform, TempRemapTable& table)
{
    GameObject* clone = static_cast<GameObject*>(ProduceSingleClone(source, table));
    if (clone == nullptr)
        return nullptr;
    // Game objects are left out of the stream copy, so their state has to be copied here.
    GameObject::CopyGameObjectState(source, *clone);

    GameObject::Container& components = clone->GetComponentContainerInternal();
    components.reserve(size_t(source.GetComponentCount()));
    for (int i = 0; i < source.GetComponentCount(); ++i)
    {
        Component* component = static_cast<Component*>(ProduceSingleClone(source.GetComponentAtIndex(i), table));
        if (component == nullptr)
            continue;
        // Both directions are set by hand: the component's pointer to its owner and the owner's
        // entry for the component.
        component->SetGameObjectInternal(clone);
        components.push_back(Radir::ComponentPair {source.GetComponentClassIDAtIndex(i), component});
    }

    // Requested only after the components are in the container. Without a transform on either side
    // the children are not cloned, though the game object and its components already are.
    Transform* transform = clone->GetTransform();
    if (sourceTransform == nullptr || transform == nullptr)
        return nullptr;
    transform->CopyLocalPose(*sourceTransform);
    Transform::TransformComponentArray& children = transform->GetChildrenInternal();
    children.reserve(size_t(sourceTransform->GetChildrenCount()));
    for (int i = 0; i < sourceTransform->GetChildrenCount(); ++i)
    {
        const Transform& child = sourceTransform->GetChild(i);
        if (child.GetGameObjectPtr() == nullptr)
            continue;
        Transform* childClone = ProduceGameObjectCloneHierarchy(child.GetGameObject(), &child, table);
        if (childClone == nullptr)
            continue;
        // Parent and child lists are linked together, in source order. The topmost clone gets no
        // parent here.
        childClone->SetParentInternal(transform);
        children.push_back(childClone);
    }
    return transform;
}

void ProduceClones(Object& source, TempRemapTable& table)
{
    GameObject* gameObject = Object::DynamicCast<GameObject>(&source);
    if (gameObject == nullptr)
    {
        // A component that belongs to a game object brings the whole game object and its subtree
        // with it.
        if (Component* component = Object::DynamicCast<Component>(&source))
            gameObject = component->GetGameObjectPtr();
    }

    // Held across the entire production because each clone is created in lock-held mode, which
    // leaves locking to the caller.
    Object::LockInstanceIDMap();
    if (gameObject != nullptr)
        ProduceGameObjectCloneHierarchy(*gameObject, gameObject->GetTransform(), table);
    else
        ProduceSingleClone(source, table);
    Object::UnlockInstanceIDMap();
    table.Sort();
}

bool IsCopiedByProduction(int classID)
{
    // An exact comparison, not a derivation test: an object of a class derived from Transform
    // still goes through the stream copy for its own data.
    return classID == GameObject::kClassID || classID == Transform::kClassID;
}

// Source bytes into the writer from position 0, then into the clone, then the references.
void CopyObjectData(Object& source, Object& clone, BlockMemoryCacheWriter& writer, GenerateIDFunctor& remap)
{
    StreamWriteTransfer write(kCloneWriteFlags, -2);
    write.SetWriter(writer);
    source.RunTransfer(write);
    write.Complete();

    const size_t length = writer.GetFileLength();
    // A source that writes nothing skips the read, but the clone's references are still remapped.
    if (length != 0)
    {
        MemoryCacherReadBlocks blocks(writer.GetBlocks(), uint32_t(length), BlockMemoryCacheWriter::kBlockSize);
        StreamReadTransfer read(kCloneReadFlags, clone.GetMemoryLabel());
        read.SetReader(blocks, 0, length);
        clone.RunTransfer(read);
    }

    // Must follow the read, which leaves the source's references in the clone. If source 10 was
    // cloned as 50, a reference to 10 becomes 50.
    PPtrRemapTransfer remapTransfer(remap, true, kCloneWriteFlags);
    clone.RunTransfer(remapTransfer);
}

void AppendCloneSuffix(Object& clone)
{
    // The suffix accumulates: "Box" becomes "Box(Clone)", and a clone of that becomes
    // "Box(Clone)(Clone)".
    CoreString name(clone.GetName());
    name += "(Clone)";
    clone.SetName(name.c_str());
}

Transform* FindCloneTransform(Object& clone)
{
    if (GameObject* gameObject = Object::DynamicCast<GameObject>(&clone))
        return gameObject->GetTransform();
    if (Component* component = Object::DynamicCast<Component>(&clone))
        return component->GetGameObjectPtr() != nullptr ? component->GetGameObject().GetTransform() : nullptr;
    return nullptr;
}
} // namespace

Object* CloneObjectHierarchy(Object* source, TempRemapTable& table)
{
    if (source == nullptr)
        return nullptr;
    // All clones exist before any data is copied, so objects of the set may refer to each other in
    // whatever order the loop visits them.
    ProduceClones(*source, table);

    // One writer serves every object of the set.
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    RemapFunctorTempRemapTable remap(table);
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* original = Object::IDToPointer(pair.source);
        if (original == nullptr || IsCopiedByProduction(original->GetClassID()))
            continue;
        if (Object* clone = Object::IDToPointer(pair.clone))
            CopyObjectData(*original, *clone, writer, remap);
    }
    // Looks up the source itself, so cloning a component returns the component's clone even though
    // its whole game object was cloned.
    return Object::IDToPointer(table.Find(source->GetInstanceID()));
}

Object* CloneObject(Object* source)
{
    TempRemapTable table;
    Object* clone = CloneObjectHierarchy(source, table);
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    // Runs after the rename, so the clone already carries its final name when it awakes.
    AwakeClones(table);
    return clone;
}

Object* InstantiateObjectHierarchy(
    Object* source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table)
{
    Object* clone = CloneObjectHierarchy(source, table);
    if (clone == nullptr)
        return nullptr;
    Transform* transform = FindCloneTransform(*clone);
    AppendCloneSuffix(*clone);
    if (transform != nullptr)
    {
        // A rect transform's local position follows from its layout, which must exist first.
        if (transform->GetClassID() == kRectTransformClassID)
            transform->OnAfterLoad(kAwakeDefault);
        // The pose is set before the caller awakes the clones. A clone without a transform ignores
        // position and rotation.
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return clone;
}

Object* InstantiateObject(Object* source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = InstantiateObjectHierarchy(source, position, rotation, table);
    AwakeClones(table);
    return clone;
}

void SetCloneScriptFunction(CloneScriptFunction function)
{
    gCloneScript = function;
}

void AwakeClones(const TempRemapTable& table)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* clone = Object::IDToPointer(pair.clone);
        if (clone == nullptr)
            continue;
        clone->SetHideFlags(0);
        // Everything is queued before anything awakes, so no clone awakes while others still have
        // their source's hide flags to lose.
        queue.Add(*clone);
    }
    queue.AwakeAll(kAwakeNewObject, false);
}
