/*
 * Keeps a controller's two link lists: UpdateClipDependencies rebuilds the clip side, NotifyUsers
 * speaks to the user side, and cleanup empties both.
 */
#include "Runtime/Animator/Controller/RuntimeAnimatorController.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/NativeMessages.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(RuntimeAnimatorController)

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_UserLinks(this)
    , m_ClipLinks(this)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController() = default;

void RuntimeAnimatorController::CleanupBeforeDestroy()
{
    // The message has to go out first: once the user links are cleared there is nobody left to
    // receive it.
    NotifyUsers(kDidModifyAnimatorController);
    ObjectLinkList::Clear(m_ClipLinks);
    ObjectLinkList::Clear(m_UserLinks);
    Super::CleanupBeforeDestroy();
}

void RuntimeAnimatorController::NotifyUsers(const NativeMessage& message)
{
    ObjectLinkList::SendMessage(m_UserLinks, message);
}

void RuntimeAnimatorController::UpdateClipDependencies()
{
    const dynamic_array<int32_t> ids = GetAnimationClipInstanceIDs();
    ObjectLinkList::Clear(m_ClipLinks);
    ObjectLinkList::Reserve(m_ClipLinks, ids.size());
    for (int32_t id : ids)
    {
        // An id that does not resolve to a clip is skipped, so fewer links than the reserved count
        // may result.
        if (AnimationClip* clip = PPtr<AnimationClip>(id))
            clip->LinkDependency(m_ClipLinks);
    }
}
