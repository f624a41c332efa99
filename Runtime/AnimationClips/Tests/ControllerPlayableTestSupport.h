/*
 * Builds animator controllers from state machines made in code and puts controller playables on
 * them for tests. A test gets builders from Machine, hands them with LayerSetup rows to Controller
 * and passes the result to PlayableOn. Controller adds the clips, has BuildConstant write the
 * layer and machine records, then runs the load step. The records point into the builders without
 * copying, so the fixture keeps the builders alive until its own teardown is otherwise done.
 */
#pragma once

// The controller playable lives in Runtime/Animator; its tests need the object model, the
// controller asset and the scripting runtime of this program's environment.
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationCore/Constants/ControllerConstantCheck.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/Animator/Controller/AnimatorController.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animator/Tests/StateMachineTestSupport.h"

#include <list>
#include <memory>
#include <span>

// One layer of a controller built in code.
struct LayerSetup
{
    // Index into the machines passed to Controller, not checked here. An index past them gives a
    // layer without a machine, as 5 does when one machine is passed.
    uint32_t machine;
    uint32_t motionSet = 0;
    float weight = 1.0f;
    bool syncedAffectsTiming = false;
    // Copied unchanged into m_LayerBlendingMode; 1 makes the layer additive.
    int32_t blending = 0;
};

// Controllers over state machines built in code, and controller playables on them, destroyed
// after each test; every record and state playable must come back to the allocator.
class ControllerPlayableTest : public AnimationClipTest
{
protected:
    void TearDown() override
    {
        for (AnimatorControllerPlayable* playable : m_Playables)
        {
            playable->DestroyStateMachineBehaviours();
            ReleaseTree(*playable);
            playable->SetController(nullptr);
            playable->DestroyTree(m_Allocator);
        }
        // The playables must be gone before the count below, so whatever a test takes from
        // m_Allocator has to be destroyed by it or hang in the tree of one of these playables.
        m_Playables.clear();
        EXPECT_EQ(m_Allocator.LiveCount(), 0u);
        AnimationClipTest::TearDown();
        // Cleared last, because the controllers' records still point at the machine and parameter
        // records reached through these builders.
        m_Machines.clear();
    }

    MachineBuilder& Machine(uint32_t states, uint32_t motionSets = 1)
    {
        m_Machines.push_back(std::make_unique<MachineBuilder>(states, motionSets));
        return *m_Machines.back();
    }

    // Allocates from the controller's own allocator, not m_Allocator, so these records do not
    // enter the live count taken in TearDown.
    ControllerConstant* BuildConstant(AnimatorController& controller, std::initializer_list<MachineBuilder*> machines,
        std::initializer_list<LayerSetup> layers)
    {
        animrt::memory::Allocator& allocator = controller.GetAllocator();
        auto* constant = blob::NewRecord<ControllerConstant>(allocator);
        FillRecords(constant->m_LayerArray, allocator, uint32_t(layers.size()));
        uint32_t i = 0;
        for (const LayerSetup& setup : layers)
        {
            LayerConstant& layer = *constant->m_LayerArray[i++];
            layer.m_StateMachineIndex = setup.machine;
            layer.m_StateMachineMotionSetIndex = setup.motionSet;
            layer.m_DefaultWeight = setup.weight;
            layer.m_SyncedLayerAffectsTiming = setup.syncedAffectsTiming;
            layer.m_LayerBlendingMode = setup.blending;
        }
        auto* pointers = blob::NewElements<OffsetPtr<StateMachineConstant>>(allocator, uint32_t(machines.size()));
        i = 0;
        for (MachineBuilder* machine : machines)
            pointers[i++].Set(machine->machine);
        constant->m_StateMachineArray.Set(pointers, uint32_t(machines.size()));
        // The first machine's parameters serve the whole controller, so at least one machine must
        // be passed. The parameter record is shared with the builder; the default values are a new
        // array made from it.
        const ValueArrayConstant& parameters = *(*machines.begin())->parameters;
        constant->m_Values.Set(const_cast<ValueArrayConstant*>(&parameters));
        constant->m_DefaultValues.Set(CreateValueArray(parameters, allocator));
        return constant;
    }

    // The clips, by clip id, make the controller's animation set.
    AnimatorController& Controller(std::initializer_list<MachineBuilder*> machines,
        std::initializer_list<LayerSetup> layers, std::initializer_list<AnimationClip*> clips = {})
    {
        // The span views the list's temporary array, which lives until the call returns; the
        // overload below copies each clip into the controller before then.
        return Controller(machines, layers, std::span<AnimationClip* const>(clips.begin(), clips.size()));
    }
    AnimatorController& Controller(std::initializer_list<MachineBuilder*> machines,
        std::initializer_list<LayerSetup> layers, std::span<AnimationClip* const> clips)
    {
        auto* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        controller->SetName("Controller");
        m_Objects.push_back(controller->GetInstanceID());
        for (AnimationClip* clip : clips)
            controller->m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
        controller->SetControllerConstant(BuildConstant(*controller, machines, layers), 0);
        // Comes last, so that the clips and the constant are both in place when the load step
        // runs.
        controller->OnAfterLoad(kAwakeFromFileLoad);
        return *controller;
    }

    AnimatorControllerPlayable& PlayableOn(AnimatorController* controller)
    {
        AnimatorControllerPlayable* playable = AnimatorControllerPlayable::Construct(m_Allocator);
        // Recorded before the controller is set, so TearDown destroys the playable even when the
        // test ends early on a failed ASSERT.
        m_Playables.push_back(playable);
        playable->SetController(controller);
        return *playable;
    }

    static const ControllerState& StateOf(const AnimatorControllerPlayable& playable)
    {
        return *playable.GetControllerMemory().controllerState;
    }
    // The index counts state machines, not layers, and the playable must already have its
    // controller memory. The state is returned mutable although the playable is const.
    static StateMachineState& MachineOf(const AnimatorControllerPlayable& playable, uint32_t machine = 0)
    {
        return *StateOf(playable).m_StateMachineMemory.Get()[machine];
    }
    // The messages logged since the test began that contain any of the texts, in order.
    std::vector<std::string> LoggedContaining(std::initializer_list<const char*> texts) const
    {
        std::vector<std::string> found;
        for (const std::string& message : Messages())
        {
            for (const char* text : texts)
            {
                if (message.find(text) != std::string::npos)
                {
                    // Stores the text that matched, not the message, and at most one per message:
                    // the texts \"a\" and \"ab\" against the message \"ab\" give just \"a\".
                    found.push_back(text);
                    break;
                }
            }
        }
        return found;
    }

    TrackingAllocator m_Allocator;
    std::vector<AnimatorControllerPlayable*> m_Playables;
    std::list<std::unique_ptr<MachineBuilder>> m_Machines;
};
