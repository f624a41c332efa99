/*
 * Creates animator controllers with one layer and one state that plays a given clip. The shortest
 * overload forwards to the named one with default names. The named overload and the one with
 * parameters both use BuildOneStateController, which fills the name table and the clip list and
 * allocates the constant from the controller's allocator. The constant is handed to the controller
 * as the last step, when its size is final.
 */
#include "Tools/SampleDataBuilder/SampleAnimatorController.h"

#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"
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
    // The state is known by its short name and by its path, for example "Blink" and "Base
    // Layer.Blink". Both are hashed and entered in the name table, so an id can be turned back
    // into text.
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

// Does not forward to the overload above, because the parameter arrays have to be allocated and
// attached before the constant is set. The types must be bool or trigger: a parameter's position
// doubles as its index among the bool values, so the third one gets index 2. A type stored
// elsewhere would need a count of its own.
AnimatorController* CreateSampleAnimatorController(SampleDataSession& session, AnimationClip& clip, const char* name,
    const char* stateName, std::span<const SampleAnimatorParameter> parameters)
{
    AnimatorController* controller = session.Create<AnimatorController>();
    if (controller == nullptr)
        return nullptr;
    controller->SetName(name);
    ControllerConstant* constant = BuildOneStateController(*controller, clip, stateName);
    animrt::memory::ChainedAllocator& allocator = controller->GetAllocator();
    const uint32_t count = uint32_t(parameters.size());
    ValueConstant* values = blob::NewElements<ValueConstant>(allocator, count);
    bool* defaults = blob::NewElements<bool>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t id = AnimationNameHash(parameters[i].name);
        controller->m_TOS[id] = parameters[i].name;
        // Bools and triggers both keep their values among the bool values, in order.
        values[i] = ValueConstant {id, 0, parameters[i].type, i};
        defaults[i] = false;
    }
    constant->m_Values->m_ValueArray.Set(values, count);
    constant->m_DefaultValues->m_BoolValues.Set(defaults, count);
    // The size is read after both arrays are allocated, so it includes them.
    controller->SetControllerConstant(constant, UsedAllocatorBytes(allocator));
    return controller;
}
