#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Player/ObjectLinks/ObjectLinkList.h"

class AnimationClip;
class MonoBehaviour;
struct AnimationSetBindings;
struct ControllerConstant;
struct NativeMessage;
struct StateMachineBehaviourVectorDescription;

// The abstract asset an Animator plays: the compiled data is reached only through these
// operations. Keeps two link lists: the clips it plays (their changes reach it) and the Animators
// that use it (they hear of its changes and rebind).
//
// Threads: main thread.
class RuntimeAnimatorController : public NamedObject
{
    RADIR_OBJECT_CLASS(RuntimeAnimatorController, NamedObject, 93)

public:
    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    // Tells the users the controller is going, then unlinks both sides.
    void CleanupBeforeDestroy() override;

    virtual ControllerConstant* GetControllerConstant() const = 0;
    virtual AnimationSetBindings* GetAnimationSetBindings() const = 0;
    virtual const dynamic_array<PPtr<AnimationClip>>& GetAnimationClips() const = 0;
    // The text of a name id; empty for an id without one.
    virtual CoreString StringFromID(uint32_t id) const = 0;
    virtual const dynamic_array<PPtr<MonoBehaviour>>& GetStateMachineBehaviours() const = 0;
    virtual const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourVectorDescription() const = 0;
    // The clip replacements of an override controller; none here.
    virtual const void* GetClipOverridePairs() const { return nullptr; }
    // Relinks the clip list to every clip that resolves.
    virtual void UpdateClipDependencies();
    // A new array; the caller owns it.
    virtual dynamic_array<int32_t> GetAnimationClipInstanceIDs() const = 0;

    // Sends the message to every user, last to first; users may unlink during the walk.
    void NotifyUsers(const NativeMessage& message);
    ObjectLinkList& GetUserLinks() { return m_UserLinks; }
    ObjectLinkList& GetClipLinks() { return m_ClipLinks; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

protected:
    ObjectLinkList m_UserLinks;
    ObjectLinkList m_ClipLinks;
};
