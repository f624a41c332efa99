/*
 * Holds one scene's root Transforms and settings managers, with the steps that fill, install, hand
 * over and tear them down. Managers are kept as instance IDs: CollectLevelManagers takes them from
 * the loaded objects, CreateDefaultLevelManagers fills the gaps, and ActivateLevelManagers puts
 * them into the global manager table. Roots sit in an intrusive list whose nodes belong to the
 * Transforms. Deleting a record only unlinks its roots, so DestroyRoots and DestroyLevelManagers
 * must run first when the objects are to go too.
 */
#include "Runtime/ObjectModel/RuntimeScene.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/LevelGameManager.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/SceneLocation.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"
#include "Runtime/Serialization/UnloadUnusedAssets.h"

namespace
{
// The class a level slot holds, or -1 when that slot's class is not a registered level manager.
int LevelManagerClassID(int slot)
{
    // Slots count from 0 here and from 23 in the table, so slot 2 reads table entry 25.
    const int classID = GetGameManagerTable().classIDs[kLevelManagerSlotBegin + slot];
    if (classID <= 0 || !Object::IsDerivedFromClassID(classID, LevelGameManager::kClassID))
        return -1;
    return classID;
}

InstanceID CreateDefaultLevelManager(int classID)
{
    // A failed creation returns 0, which leaves the slot empty.
    Object* manager = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return 0;
    manager->Reset();
    manager->OnAfterLoad(kAwakeDefault);
    manager->SetName(Object::ClassNameOf(classID));
    return manager->GetInstanceID();
}
} // namespace

RuntimeScene::RuntimeScene(std::string_view scenePath, std::string_view sharedAssetsPath, int buildIndex)
    : m_SceneHandle(Object::TakeNextRuntimeInstanceID())
    , m_SharedAssetsPath(sharedAssetsPath)
    , m_BuildIndex(buildIndex)
{
    SetPath(scenePath);
}

RuntimeScene::~RuntimeScene()
{
    UnlinkRoots();
}

void RuntimeScene::SetPath(std::string_view scenePath)
{
    // Replaces a name given through SetSceneName too, so a caller that wants its own name must set
    // it after the path.
    m_ScenePath = scenePath;
    m_SceneName = SceneNameFromPath(scenePath);
}

// ---- Level managers ------------------------------------------------------------------------

Object* RuntimeScene::GetLevelManager(int slot) const
{
    return DereferencePPtr(m_LevelManagerIDs[slot]);
}

void RuntimeScene::CollectLevelManagers(const AwakeFromLoadQueue& loadedObjects)
{
    // Old IDs must go first, or CollectLevelManagerEntry would take an earlier manager for a
    // duplicate.
    for (InstanceID& instanceID : m_LevelManagerIDs)
        instanceID = 0;

    for (int slot = 0; slot < kLevelManagerCount; ++slot)
    {
        const int classID = LevelManagerClassID(slot);
        if (classID == -1)
            continue;
        // Buckets are searched in order and the first match takes the slot; a further one only
        // logs an error.
        for (int bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount; ++bucket)
        {
            for (const AwakeFromLoadQueue::Item& item : loadedObjects.GetBucket(bucket))
            {
                if (item.classID == classID)
                    CollectLevelManagerEntry(slot, classID, item.instanceID);
            }
        }
    }
    CreateDefaultLevelManagers();
}

void RuntimeScene::CollectLevelManagerEntry(int slot, int classID, InstanceID instanceID)
{
    if (GetLevelManager(slot) != nullptr)
    {
        RADIR_LOG_ERROR(FormatString("Multiple managers are loaded of type: %s", Object::ClassNameOf(classID)).c_str());
        return;
    }
    // An object of the wrong type leaves 0, and CreateDefaultLevelManagers then fills the slot.
    const bool isLevelManager = Object::DynamicCast<LevelGameManager>(DereferencePPtr(instanceID)) != nullptr;
    m_LevelManagerIDs[slot] = isLevelManager ? instanceID : 0;
}

// Fills only the slots still empty, so over an empty load it creates every registered class.
void RuntimeScene::CreateDefaultLevelManagers()
{
    for (int slot = 0; slot < kLevelManagerCount; ++slot)
    {
        const int classID = LevelManagerClassID(slot);
        if (classID != -1 && GetLevelManager(slot) == nullptr)
            m_LevelManagerIDs[slot] = CreateDefaultLevelManager(classID);
    }
}

void RuntimeScene::ActivateLevelManagers() const
{
    for (int slot = 0; slot < kLevelManagerCount; ++slot)
    {
        // An empty slot casts to null, so the table keeps the manager it already had there.
        if (GameManager* manager = Object::DynamicCast<GameManager>(GetLevelManager(slot)))
            SetGameManager(kLevelManagerSlotBegin + slot, manager);
    }
}

void RuntimeScene::DestroyLevelManagers()
{
    for (InstanceID& instanceID : m_LevelManagerIDs)
    {
        DestroyObjectWithChecks(DereferencePPtr(instanceID), false);
        instanceID = 0;
    }
}

void RuntimeScene::MarkLevelManagers(GCMarkingContext& context) const
{
    for (InstanceID instanceID : m_LevelManagerIDs)
        GCMarkInstanceID(instanceID, context);
}

// ---- Root list -----------------------------------------------------------------------------

void RuntimeScene::AddRootTransform(Transform& transform)
{
    // A Transform that is already a root elsewhere stays there; MoveRootsTo is what changes its
    // scene.
    if (transform.GetSceneRootNode().IsInList())
        return;
    m_RootTransforms.push_back(transform.GetSceneRootNode());
    transform.SetSceneInternal(this);
}

// Through the Transform, which also forgets this record: nothing may point at a scene that goes.
void RuntimeScene::UnlinkRoots()
{
    while (!m_RootTransforms.empty())
        m_RootTransforms.First()->GetOwner()->RemoveFromSceneRootList();
}

void RuntimeScene::DestroyRoots()
{
    while (!m_RootTransforms.empty())
    {
        // The head is read afresh on each pass because a destruction can change the list. Both
        // pointers may dangle after it, so first is only compared, and transform is used only if
        // its node is still the head.
        ListNode<Transform>* first = m_RootTransforms.First();
        Transform* transform = first->GetOwner();
        DestroyObjectWithChecks(transform->GetGameObjectPtr(), false);
        // A refused destruction (a game object in activation, destruction forbidden right now)
        // leaves the root listed; it is let go so the walk always ends.
        if (!m_RootTransforms.empty() && m_RootTransforms.First() == first)
            transform->RemoveFromSceneRootList();
    }
}

void RuntimeScene::MoveRootsTo(RuntimeScene& destination)
{
    // Moving a list onto itself would never end, as each node taken from the front would return at
    // the back.
    if (&destination == this)
        return;
    while (!m_RootTransforms.empty())
    {
        ListNode<Transform>& node = *m_RootTransforms.First();
        node.GetOwner()->SetSceneInternal(&destination);
        // The loop ends because a node sits in one list at a time, so this push takes it out of
        // the source.
        destination.m_RootTransforms.push_back(node);
    }
}
