#include "Tools/SampleDataBuilder/SampleAnimatorController.h"

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/Animator/Constants/ControllerConstantField.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Tools/SampleDataBuilder/SampleAnimationClip.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <string>

AnimatorController* CreateSampleAnimatorController(SampleDataSession& session, AnimationClip& clip)
{
    return CreateSampleAnimatorController(session, clip, kSampleAnimatorControllerName, kSampleAnimatorStateName);
}

AnimatorController* CreateSampleAnimatorController(
    SampleDataSession& session, AnimationClip& clip, const char* name, const char* stateName)
{
    AnimatorController* controller = session.Create<AnimatorController>();
    if (controller == nullptr)
        return nullptr;
    controller->SetName(name);
    const std::string fullPath = std::string(kSampleAnimatorLayerName) + "." + stateName;
    const uint32_t layerID = AnimationNameHash(kSampleAnimatorLayerName);
    const uint32_t stateID = AnimationNameHash(stateName);
    const uint32_t fullPathID = AnimationNameHash(fullPath.c_str());
    controller->m_TOS[layerID] = kSampleAnimatorLayerName;
    controller->m_TOS[stateID] = stateName;
    controller->m_TOS[fullPathID] = fullPath.c_str();
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(&clip));
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    ControllerConstant* constant = CreateOneStateControllerConstant(allocator, layerID, stateID, fullPathID);
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return controller;
}
