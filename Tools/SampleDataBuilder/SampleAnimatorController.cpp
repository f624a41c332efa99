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

namespace
{
// The one-state constant playing `clip`, its names in the controller's table; not yet set.
ControllerConstant* BuildOneStateController(AnimatorController& controller, AnimationClip& clip, const char* stateName)
{
    const std::string fullPath = std::string(kSampleAnimatorLayerName) + "." + stateName;
    const uint32_t layerID = AnimationNameHash(kSampleAnimatorLayerName);
    const uint32_t stateID = AnimationNameHash(stateName);
    const uint32_t fullPathID = AnimationNameHash(fullPath.c_str());
    controller.m_TOS[layerID] = kSampleAnimatorLayerName;
    controller.m_TOS[stateID] = stateName;
    controller.m_TOS[fullPathID] = fullPath.c_str();
    controller.m_AnimationClips.push_back(PPtr<AnimationClip>(&clip));
    return CreateOneStateControllerConstant(controller.GetAllocator(), layerID, stateID, fullPathID);
}
} // namespace

AnimatorController* CreateSampleAnimatorController(
    SampleDataSession& session, AnimationClip& clip, const char* name, const char* stateName)
{
    AnimatorController* controller = session.Create<AnimatorController>();
    if (controller == nullptr)
        return nullptr;
    controller->SetName(name);
    ControllerConstant* constant = BuildOneStateController(*controller, clip, stateName);
    controller->SetControllerConstant(constant, UsedAllocatorBytes(controller->GetAllocator()));
    return controller;
}

AnimatorController* CreateSampleSplashController(
    SampleDataSession& session, AnimationClip& clip, const char* firstStartParameter)
{
    AnimatorController* controller = session.Create<AnimatorController>();
    if (controller == nullptr)
        return nullptr;
    controller->SetName(kSampleSplashControllerName);
    ControllerConstant* constant = BuildOneStateController(*controller, clip, kSampleSplashStateName);
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    const uint32_t parameterID = AnimationNameHash(firstStartParameter);
    controller->m_TOS[parameterID] = firstStartParameter;
    ValueConstant* parameter = blob::NewElements<ValueConstant>(allocator, 1);
    *parameter = ValueConstant {parameterID, 0, kBoolType, 0};
    constant->m_Values->m_ValueArray.Set(parameter, 1);
    bool* value = blob::NewElements<bool>(allocator, 1);
    *value = false;
    constant->m_DefaultValues->m_BoolValues.Set(value, 1);
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return controller;
}
