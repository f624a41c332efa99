#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Binding/AnimationSetBindings.h"
#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Tests/AnimatedFieldProbe.h"
#include "Runtime/AnimationClips/Tests/AnimationEventTestScripts.h"
#include "Runtime/AnimationClips/Tests/ControllerPlayableTestSupport.h"
#include "Runtime/AnimationClips/Tests/StateMachineBehaviourTestScripts.h"
#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Human/Skeleton.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Module/AnimRuntimeAnimation.h"
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animator/Controller/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Animator/Tests/HumanoidAvatar.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/ObjectModel/ObjectEventList.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
// A root with an Animator and a child "child" whose local x a one-second clip moves from 0 to 1.
class AnimatorComponentTest : public ControllerPlayableTest
{
protected:
    void SetUp() override
    {
        ControllerPlayableTest::SetUp();
        m_Root = &NewGameObject("root");
        m_Child = &NewGameObject("child");
        m_Child->GetTransform()->SetParent(m_Root->GetTransform());
    }

    // Animators leave the director the way a scene destroys them, before the plain teardown of
    // their game objects would free them still registered.
    void TearDown() override
    {
        for (InstanceID id : m_Animators)
        {
            if (Object* animator = Object::IDToPointer(id))
                DestroyObjectWithChecks(animator, true);
        }
        m_Animators.clear();
        // The director unregisters their bindings at its next stage, before the next test counts.
        GetDirectorManager().RunStage(kDirectorStageProcessFrame);
        ControllerPlayableTest::TearDown();
    }

    // `path` names the moved object: the child by default, the root itself for "".
    AnimationClip& MoveClip(const char* path = "child")
    {
        AnimationClip& clip = NewClip("Move");
        animrt::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
        ClipMuscleConstant* muscle = CreateDefaultMuscleClip(allocator);
        DenseClip& dense = muscle->m_Clip->m_DenseClip;
        // Two frames a second apart of the three position curves.
        float* samples = static_cast<float*>(allocator.Allocate(6 * sizeof(float), 4));
        const float values[6] = {0, 0, 0, 1, 0, 0};
        std::copy(values, values + 6, samples);
        dense.m_SampleArray.Set(samples, 6);
        dense.m_FrameCount = 2;
        dense.m_CurveCount = 3;
        dense.m_SampleRate = 1.0f;
        muscle->m_StartTime = 0.0f;
        muscle->m_StopTime = 1.0f;
        muscle->m_LoopTime = false;
        clip.SetMuscleClip(muscle, 1);
        GenericBinding position;
        position.path = AnimationNameHash(path);
        position.attribute = 1;
        position.classID = 4;
        clip.m_ClipBindingConstant.genericBindings.push_back(position);
        return clip;
    }

    // The move clip with an event at 0.25 s that the root's "EventReceiver" script hears.
    AnimationClip& MoveClipWithEvent()
    {
        AnimationClip& clip = MoveClip();
        AnimationEvent event;
        event.time = 0.25f;
        event.functionName = "OnFloat";
        event.floatParameter = 0.25f;
        clip.m_Events.push_back(event);
        AddScript(*m_Root, "EventReceiver");
        return clip;
    }

    // One layer, one state playing the clip; `alsoBound` is in the controller's set, not played.
    AnimatorController& MoveController(AnimationClip& clip, AnimationClip* alsoBound = nullptr)
    {
        MachineBuilder& machine = Machine(1);
        auto* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        controller->SetName("Mover");
        m_Objects.push_back(controller->GetInstanceID());
        controller->m_AnimationClips.push_back(PPtr<AnimationClip>(&clip));
        if (alsoBound != nullptr)
            controller->m_AnimationClips.push_back(PPtr<AnimationClip>(alsoBound));
        controller->SetControllerConstant(BuildConstant(*controller, {&machine}, {LayerSetup {0}}), 0);
        controller->OnAfterLoad(kAwakeFromFileLoad);
        return *controller;
    }

    // The humanoid rig below the root, the mover script on the root and an Animator there playing
    // MoveController's one layer (its IK pass on), bound to the default avatar.
    Animator& AddMoverOnHumanoidRig(const HumanoidAvatar& humanoid);

    Animator& AddAnimator(RuntimeAnimatorController* controller, int32_t cullingMode = Animator::kCullAlwaysAnimate)
    {
        CoreString error;
        auto* animator = static_cast<Animator*>(AddComponent(*m_Root, Animator::kClassID, nullptr, &error));
        EXPECT_NE(animator, nullptr) << error.c_str();
        m_Animators.push_back(animator->GetInstanceID());
        animator->SetRuntimeAnimatorController(controller);
        animator->SetCullingMode(cullingMode);
        animator->Rebind();
        return *animator;
    }

    // A stage list of Animators on one binding, advanced by `delta`.
    struct Crowd
    {
        explicit Crowd(float delta) { binding->AdvanceTime(delta); }
        ~Crowd() { binding->Release(); }
        std::vector<Animator*> animators;
        dynamic_array<DirectorStageEntry> entries {kMemTempAlloc};
        DirectorBinding* binding = DirectorBinding::Create();
    };

    // An Animator on a root of its own with one child, playing `controller`, added to `crowd`.
    Animator& AddCrowdAnimator(
        AnimatorController& controller, Crowd& crowd, int32_t cullingMode = Animator::kCullAlwaysAnimate)
    {
        Radir::GameObject& root = NewGameObject("root");
        NewGameObject("child").GetTransform()->SetParent(root.GetTransform());
        CoreString error;
        auto* animator = static_cast<Animator*>(AddComponent(root, Animator::kClassID, nullptr, &error));
        m_Animators.push_back(animator->GetInstanceID());
        animator->SetRuntimeAnimatorController(&controller);
        animator->SetCullingMode(cullingMode);
        animator->Rebind();
        crowd.entries.push_back(DirectorStageEntry {crowd.binding, animator, -1, animator->GetRootPlayable(), 0});
        crowd.animators.push_back(animator);
        return *animator;
    }

    // A behaviour of the test image's class on the controller's only state; each Animator plays a
    // clone of its own.
    MonoBehaviour& AttachBehaviour(AnimatorController& controller, const char* className)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(behaviour->GetInstanceID());
        behaviour->SetScript(
            PPtr<MonoScript>(CreateMonoScriptForClass(ScriptingClassFromName("", "ControllerTests", className))));
        StateMachineBehaviourVectorDescription& description = controller.m_StateMachineBehaviourVectorDescription;
        description.m_StateMachineBehaviourRanges[StateKey {MachineBuilder::StateID(0), 0}]
            = StateRange {uint32_t(description.m_StateMachineBehaviourIndices.size()), 1};
        description.m_StateMachineBehaviourIndices.push_back(uint32_t(controller.m_StateMachineBehaviours.size()));
        controller.m_StateMachineBehaviours.push_back(PPtr<MonoBehaviour>(behaviour));
        return *behaviour;
    }

    // One noting each OnStateEnter, with its tag.
    void AttachEnterNoter(AnimatorController& controller, int32_t tag)
    {
        static_cast<ControllerTests::EnterNoter*>(AttachBehaviour(controller, "EnterNoter").GetInstance())->tag = tag;
    }

    float ChildX() const { return m_Child->GetTransform()->GetLocalPosition().x; }

    // The script graph `root` plays its clip `clip` at 0.5 s through the Animator onto the child;
    // then both go.
    void ExpectTheGraphHalfwayThenDestroy(Animator& animator, AnimationClipPlayable& clip, AnimationPlayable& root)
    {
        clip.m_Time = 0.5;
        animator.Update(0.0f);
        EXPECT_NEAR(ChildX(), 0.5f, 1e-5f);
        DestroyObjectWithChecks(&animator, true);
        ReleaseTree(root);
        root.DestroyTree(m_Allocator);
    }

    // A stage run over one Animator as the director makes it, its binding advanced by `delta` and
    // the controller stepped by the director's walk first.
    static void RunStages(Animator& animator, float delta, bool prepare = true, bool process = true)
    {
        DirectorBinding* binding = DirectorBinding::Create();
        binding->AdvanceTime(delta);
        if (prepare && animator.GetOwnControllerPlayable() != nullptr)
            animator.GetOwnControllerPlayable()->PrepareFrame(binding->GetFrameInfo());
        dynamic_array<DirectorStageEntry> entries(kMemTempAlloc);
        entries.push_back(DirectorStageEntry {binding, &animator, -1, animator.GetRootPlayable(), 0});
        Animator::RunStage(entries, prepare, process, false);
        binding->Release();
    }

    Radir::GameObject* m_Root = nullptr;
    Radir::GameObject* m_Child = nullptr;
    std::vector<InstanceID> m_Animators;
};

int NumberOfAnimationAllocations()
{
    return GetMemoryManager().GetAllocator(kMemAnimation)->GetNumberOfAllocations();
}
} // namespace

TEST_F(AnimatorComponentTest, ResetRestoresTheModesAndTheHierarchyFlag)
{
    Animator& animator = AddAnimator(nullptr);
    animator.SetCullingMode(Animator::kCullCompletely);
    animator.SetUpdateMode(Animator::kUpdateUnscaledTime);
    animator.SetApplyRootMotion(true);
    animator.SetHasTransformHierarchy(false);
    animator.Reset();
    EXPECT_EQ(animator.GetCullingMode(), 0);
    EXPECT_EQ(animator.GetUpdateMode(), 0);
    EXPECT_FALSE(animator.GetApplyRootMotion());
    EXPECT_TRUE(animator.GetHasTransformHierarchy());
}

TEST_F(AnimatorComponentTest, StageCallbacksFollowTheUpdateMode)
{
    Animator& animator = AddAnimator(nullptr);
    const struct
    {
        int32_t mode;
        int32_t prepareStage;
        int32_t processStage;
    } cases[] = {{Animator::kUpdateNormal, 3, 4}, {Animator::kUpdateAnimatePhysics, 0, 1},
        {Animator::kUpdateUnscaledTime, 3, 4}};
    for (const auto& c : cases)
    {
        animator.SetUpdateMode(c.mode);
        dynamic_array<DirectorStageCallback> callbacks(kMemTempAlloc);
        animator.GetStageCallbacks(callbacks);
        ASSERT_EQ(callbacks.size(), 2u);
        EXPECT_EQ(callbacks[0].stage, c.prepareStage) << c.mode;
        EXPECT_EQ(callbacks[1].stage, c.processStage) << c.mode;
        EXPECT_EQ(animator.GetTimeMode(),
            c.mode == Animator::kUpdateUnscaledTime ? kDirectorTimeModeUnscaledGameTime : kDirectorTimeModeGameTime);
    }
}

TEST_F(AnimatorComponentTest, WithoutAvatarItBindsTheDefaultConstantAndWithoutControllerStaysUnready)
{
    Animator& unbound = AddAnimator(nullptr);
    EXPECT_TRUE(unbound.IsBound());
    EXPECT_FALSE(unbound.IsReady()) << "no controller, no script graph";
    const AvatarConstant* avatar = unbound.GetAvatarConstant();
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetSkeletonNodeCount(), 0u);
    EXPECT_FALSE(unbound.IsHumanoid());
    DestroyObjectWithChecks(&unbound, true);

    AnimationClip& clip = MoveClip();
    Animator& animator = AddAnimator(&MoveController(clip));
    EXPECT_TRUE(animator.IsReady());
    ASSERT_NE(animator.GetOwnControllerPlayable(), nullptr);
    EXPECT_EQ(animator.GetRootPlayable(), animator.GetOwnControllerPlayable());
    EXPECT_EQ(animator.GetControllerPlayables().size(), 1u);
    EXPECT_EQ(animator.GetEvaluationContext().clipBindingCount, 1u);
}

TEST_F(AnimatorComponentTest, AManualUpdateMovesTheChildAlongTheClip)
{
    AnimationClip& clip = MoveClip();
    Animator& animator = AddAnimator(&MoveController(clip));
    ASSERT_TRUE(animator.IsReady());
    animator.Update(0.5f);
    EXPECT_NEAR(ChildX(), 0.5f, 1e-5f);
    animator.Update(0.25f);
    EXPECT_NEAR(ChildX(), 0.75f, 1e-5f);
}

// A controller without clip bindings (its load refused its constant, or it was never loaded) has
// nothing to bind the graph with: the Animator stays unbound and its frames and manual updates do
// nothing.
TEST_F(AnimatorComponentTest, AControllerWithoutClipBindingsLeavesTheAnimatorUnbound)
{
    for (const bool withConstant : {false, true})
    {
        SCOPED_TRACE(withConstant ? "never loaded" : "refused");
        auto* controller = static_cast<AnimatorController*>(
            Object::CreateByClassID(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(controller->GetInstanceID());
        controller->m_AnimationClips.push_back(PPtr<AnimationClip>(&MoveClip()));
        if (withConstant)
            controller->SetControllerConstant(BuildConstant(*controller, {&Machine(1)}, {LayerSetup {0}}), 0);
        else
            controller->OnAfterLoad(kAwakeFromFileLoad);
        Animator& animator = AddAnimator(controller);
        EXPECT_FALSE(animator.IsReady());
        const size_t logged = Messages().size();
        for (int frame = 0; frame < 3; ++frame)
        {
            RunStages(animator, 0.5f);
            animator.Update(0.5f);
        }
        EXPECT_EQ(ChildX(), 0.0f);
        EXPECT_EQ(Messages().size(), logged) << "the load's refusal is the only report, not one a frame";
        DestroyObjectWithChecks(&animator, true);
    }
}

TEST_F(AnimatorComponentTest, ControllerChangesDropTheBindingsUntilTheNextEvaluation)
{
    AnimationClip& clip = MoveClip();
    AnimatorController& controller = MoveController(clip);
    Animator& animator = AddAnimator(&controller);
    ASSERT_TRUE(animator.IsReady());
    controller.NotifyUsers(kDidModifyAnimatorController);
    EXPECT_FALSE(animator.IsReady());
    EXPECT_TRUE(animator.EnsureBindings());
    animator.Update(0.5f);
    EXPECT_NEAR(ChildX(), 0.5f, 1e-5f);
}

TEST_F(AnimatorComponentTest, InvisibleAnimatorsSkipByCullingMode)
{
    // No renderer in the hierarchy: modes 1 and 2 leave the Animator invisible for good.
    AnimationClip& clip = MoveClipWithEvent();
    AnimatorController& controller = MoveController(clip);
    const struct
    {
        int32_t mode;
        bool visible;
        bool written;
        bool fired;
    } cases[] = {{Animator::kCullAlwaysAnimate, true, true, true},
        {Animator::kCullUpdateTransforms, false, false, true}, {Animator::kCullCompletely, false, false, false}};
    for (const auto& c : cases)
    {
        m_Child->GetTransform()->SetLocalPosition(Vector3f {-1, 0, 0});
        Animator& animator = AddAnimator(&controller, c.mode);
        animator.InitializeVisibilityCulling();
        EXPECT_EQ(animator.IsVisible(), c.visible) << c.mode;
        animator.GetAvatarState()->m_FirstEval = false;
        TakeEvents();
        RunStages(animator, 0.5f);
        EXPECT_EQ(ChildX() != -1.0f, c.written) << c.mode;
        // Mode 1 still evaluates and fires its events in the prepare phase; mode 2 runs nothing.
        const float evaluated = animator.GetAvatarFrameOutput()->m_Values->m_PositionValues[0].x;
        EXPECT_NEAR(evaluated, c.mode == Animator::kCullCompletely ? -1.0f : 0.5f, 1e-5f)
            << c.mode; // -1: bound default
        EXPECT_EQ(TakeEvents().size(), c.fired ? 1u : 0u) << c.mode;
        DestroyObjectWithChecks(&animator, true);
    }
}

// Update mode 1: the director advances the Animator by the fixed step and runs its prepare in
// stage 0 and its process in stage 1 of every fixed step; the frame's stages leave it alone.
TEST_F(AnimatorComponentTest, AnimatePhysicsRunsInStagesZeroAndOneOfEachFixedStep)
{
    PlayerFrameDriver frames; // the time manager the director steps by
    AnimationClip& clip = MoveClip();
    CoreString error;
    auto* animator = static_cast<Animator*>(AddComponent(*m_Root, Animator::kClassID, nullptr, &error));
    ASSERT_NE(animator, nullptr) << error.c_str();
    m_Animators.push_back(animator->GetInstanceID());
    animator->SetRuntimeAnimatorController(&MoveController(clip));
    animator->SetUpdateMode(Animator::kUpdateAnimatePhysics);
    animator->Rebind();
    ASSERT_TRUE(animator->IsReady());
    ASSERT_NE(animator->GetBinding(), nullptr);
    EXPECT_EQ(animator->GetBinding()->GetStage(), 0);

    DirectorManager& director = GetDirectorManager();
    const float step = GetTimeManager().GetFixedDeltaTime();
    for (int i = 1; i <= 3; ++i)
    {
        director.AdvanceFrameTime();
        for (int stage : {3, 4})
            director.RunStage(stage);
        EXPECT_NEAR(ChildX(), float(i - 1) * step, 1e-5f) << "the frame's stages, step " << i;
        director.AdvanceFixedTime();
        director.RunStage(0);
        EXPECT_NEAR(ChildX(), float(i - 1) * step, 1e-5f) << "prepared, not yet written, step " << i;
        director.RunStage(1);
        EXPECT_NEAR(ChildX(), float(i) * step, 1e-5f) << "step " << i;
    }
}

TEST_F(AnimatorComponentTest, ClipSetsBuiltForAScriptGraphAreFreedAtEachRebind)
{
    AnimationClip& clip = MoveClip();
    Animator& animator = AddAnimator(nullptr);
    AnimationClipPlayable* graph = AnimationClipPlayable::Construct(m_Allocator);
    graph->SetClip(&clip);
    animator.SyncRootPlayable(graph);
    animator.CreateBindings();
    ASSERT_TRUE(animator.IsReady());
    const int bound = NumberOfAnimationAllocations();
    for (int i = 0; i < 3; ++i)
        animator.CreateBindings();
    EXPECT_TRUE(animator.IsReady());
    EXPECT_EQ(NumberOfAnimationAllocations(), bound) << "a set leaked per rebind";
    ExpectTheGraphHalfwayThenDestroy(animator, *graph, *graph);
}

// Each binding set's records lie in a block of their own, made again there at each rebind. A graph
// change rebinds only the controller's set, which holds the frame's values: the avatar's block
// stays as it was however often the graph changes, and the values still reach the child.
TEST_F(AnimatorComponentTest, GraphChangesRebindTheValuesInTheControllersBlockNotTheAvatars)
{
    AnimationClip& clip = MoveClip();
    Animator& animator = AddAnimator(nullptr);
    AnimationMixerPlayable* mixer = AnimationMixerPlayable::Construct(m_Allocator);
    AnimationClipPlayable* graph = AnimationClipPlayable::Construct(m_Allocator);
    graph->SetClip(&clip);
    ASSERT_TRUE(Playable::Connect(graph, mixer, -1, -1));
    mixer->SetInputWeight(0, 1.0f);
    animator.SyncRootPlayable(mixer);
    animator.CreateBindings();
    ASSERT_TRUE(animator.IsReady());
    const size_t avatarBytes = animator.GetAvatarAllocator().GetUsedBytes();
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(mixer->SetInputConnection(graph, 0));
        ASSERT_TRUE(mixer->NeedsRebind());
        PlayableFrameInfo frame {};
        animator.OnGraphChanged(frame, mixer, 0);
        ASSERT_TRUE(animator.IsReady());
        EXPECT_EQ(animator.GetAvatarAllocator().GetUsedBytes(), avatarBytes) << "round " << round;
        EXPECT_EQ(animator.GetAvatarAllocator().CountBlocks(), 1u) << "round " << round;
        EXPECT_EQ(animator.GetBindingAllocator().CountBlocks(), 1u) << "round " << round;
    }
    ExpectTheGraphHalfwayThenDestroy(animator, *graph, *mixer);
}

// The Animator's own Transform replaced by a RectTransform after it bound: its frames write and
// flush below the new one, never through the one that went.
TEST_F(AnimatorComponentTest, AReplacedRootTransformIsNotWrittenAfterItGoes)
{
    AnimationClip& clip = MoveClip();
    Animator& animator = AddAnimator(&MoveController(clip));
    RunStages(animator, 0.25f);
    ASSERT_NEAR(ChildX(), 0.25f, 1e-5f);
    CoreString error;
    ASSERT_NE(AddComponent(*m_Root, UI::RectTransform::kClassID, nullptr, &error), nullptr) << error.c_str();
    ASSERT_EQ(m_Root->GetTransform()->GetClassID(), UI::RectTransform::kClassID);
    RunStages(animator, 0.25f);
    EXPECT_NEAR(ChildX(), 0.5f, 1e-5f);
    EXPECT_NEAR(m_Child->GetTransform()->GetPosition().x, 0.5f, 1e-5f);
}

namespace
{
void RecordObjectEvent(void* heard, Object*, int eventType)
{
    static_cast<std::vector<int>*>(heard)->push_back(eventType);
}
} // namespace

// The director starting a script graph on an Animator whose own controller playable was playing:
// the controller is dropped and its playable destroyed, the bindings' listeners hear them go
// (object event 3), and the script graph plays from then on.
TEST_F(AnimatorComponentTest, AScriptGraphTakingOverDropsTheControllerAndItsPlayable)
{
    AnimationClip& clip = MoveClip();
    Animator& animator = AddAnimator(&MoveController(clip));
    ASSERT_NE(animator.GetOwnControllerPlayable(), nullptr);
    std::vector<int> heard;
    animator.AddEvent(&RecordObjectEvent, &heard);
    AnimationClipPlayable* graph = AnimationClipPlayable::Construct(m_Allocator);
    graph->SetClip(&clip);
    animator.SyncRootPlayable(graph);
    EXPECT_EQ(animator.GetRuntimeAnimatorController(), nullptr);
    EXPECT_EQ(animator.GetOwnControllerPlayable(), nullptr);
    EXPECT_EQ(animator.GetRootPlayable(), graph);
    EXPECT_EQ(heard, (std::vector<int> {kObjectEventAnimatorClearBindings}));
    animator.RemoveEvent(&RecordObjectEvent, &heard);
    graph->m_Time = 0.25;
    animator.Update(0.0f);
    EXPECT_NEAR(ChildX(), 0.25f, 1e-5f);
    DestroyObjectWithChecks(&animator, true);
    ReleaseTree(*graph);
    graph->DestroyTree(m_Allocator);
}

namespace
{
// A two-node skeleton: the root and "hips" below it, in blocks the test owns.
struct HipsSkeleton
{
    HipsSkeleton()
    {
        nodes[0] = {-1, -1};
        nodes[1] = {0, -1};
        ids[0] = 0;
        ids[1] = AnimationNameHash("hips");
        nameIDs[0] = AnimationNameHash("root");
        nameIDs[1] = AnimationNameHash("hips");
        skeleton.m_NodeCount = 2;
        skeleton.m_Node.Set(nodes);
        skeleton.m_ID.Set(ids);
    }
    Skeleton skeleton {};
    SkeletonNode nodes[2];
    uint32_t ids[2];
    uint32_t nameIDs[2];
};
} // namespace

TEST_F(AnimatorComponentTest, BonesMapOntoSkeletonNodesUntilTheFirstMissingOne)
{
    HipsSkeleton hips;
    animrt::memory::AnimRuntimeAllocator allocator(kMemAnimation);
    AvatarConstant* avatar = CreateAvatarConstant(
        &hips.skeleton, nullptr, nullptr, nullptr, nullptr, -1, animrt::math::xform(), allocator);
    const uint32_t bones[3] = {AnimationNameHash("hips"), AnimationNameHash("tail"), 0};
    uint16_t indices[3] = {7, 7, 7};

    EXPECT_TRUE(MapBonesToSkeleton(avatar, bones, 0, indices, "NULL", 0)) << "no bones: nothing to map";
    EXPECT_EQ(indices[0], 7);
    EXPECT_FALSE(MapBonesToSkeleton(avatar, bones, 3, indices, "NULL", 0));
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 0xFFFF);
    EXPECT_EQ(indices[2], 7) << "the mapping stops at the missing bone";
    EXPECT_EQ(
        LoggedContaining({"The input bones do not match the skeleton of the Avatar(NULL).\nPlease check"}).size(), 1u);
    EXPECT_FALSE(MapBonesToSkeleton(nullptr, bones, 1, indices, "NULL", 0)) << "no avatar";
    DestroyAvatarConstant(avatar, allocator);
}

TEST_F(AnimatorComponentTest, TheModuleForwardsBindingsAndHandsOutTheSkinningFence)
{
    AnimRuntimeAnimation module;
    AnimationBindingCache& cache = *GetAnimationBindingCache();
    const size_t before = cache.GetRegistrations().size();
    module.RegisterBinding(AnimatedFieldProbe::kClassID, 22, nullptr);
    ASSERT_EQ(cache.GetRegistrations().size(), before + 1);
    EXPECT_EQ(cache.GetRegistrations().back().classID, AnimatedFieldProbe::kClassID);
    EXPECT_EQ(cache.GetRegistrations().back().bindingType, 22);

    Animator& animator = AddAnimator(nullptr);
    EXPECT_EQ(module.GetAnimatedPoseFence(animator), &animator.GetSkinningFence());
    uint16_t index = 7;
    const uint32_t bone = AnimationNameHash("hips");
    EXPECT_FALSE(module.MapSkinnedBones(animator, &bone, 1, &index)) << "a transform hierarchy keeps its own bones";
    EXPECT_EQ(index, 7);
}

TEST_F(AnimatorComponentTest, SkinningWithoutAPoseLogsAndWritesIdentities)
{
    Animator& animator = AddAnimator(nullptr);
    Matrix4x4f outputs[2];
    outputs[0].Get(0, 3) = outputs[1].Get(1, 3) = 5.0f;
    uint16_t map[2] = {0, 0};
    auto* data = static_cast<AnimatedPoseSkinningJobData*>(
        RADIR_MALLOC(kMemTempJobAlloc, sizeof(AnimatedPoseSkinningJobData)));
    *data = AnimatedPoseSkinningJobData {&animator, map, 0, 2, nullptr, 0, outputs};
    AnimatedPoseSkinningJob(data);
    Matrix4x4f identity;
    identity.SetIdentity();
    for (const Matrix4x4f& output : outputs)
        EXPECT_EQ(std::vector<float>(output.m_Data, output.m_Data + 16),
            std::vector<float>(identity.m_Data, identity.m_Data + 16));
    EXPECT_EQ(LoggedContaining({"no animated pose. thread failure."}).size(), 1u);
}

TEST_F(AnimatorComponentTest, TheAvatarRootIsTheEarliestBestMatchInPreOrder)
{
    // root -> a -> hips, root -> b -> hips: a and b match one node each, a comes first.
    HipsSkeleton hips;
    Radir::GameObject& a = NewGameObject("a");
    Radir::GameObject& b = NewGameObject("b");
    Radir::GameObject& hipsA = NewGameObject("hips");
    Radir::GameObject& hipsB = NewGameObject("hips");
    a.GetTransform()->SetParent(m_Root->GetTransform());
    b.GetTransform()->SetParent(m_Root->GetTransform());
    hipsA.GetTransform()->SetParent(a.GetTransform());
    hipsB.GetTransform()->SetParent(b.GetTransform());
    for (bool hierarchy : {true, false})
        EXPECT_EQ(
            FindBestSkeletonMatch(hips.skeleton, hips.nameIDs, *m_Root->GetTransform(), hierarchy), a.GetTransform())
            << hierarchy;
    // The candidate's own name is never hashed: "hips" itself matches nothing below it.
    EXPECT_EQ(FindBestSkeletonMatch(hips.skeleton, hips.nameIDs, *hipsA.GetTransform(), true), nullptr);
}

namespace
{
// Older Animator layouts: version 2 named the fixed-step update "m_AnimatePhysics".
struct StoredAnimator
{
    static const char* GetTypeString() { return "Animator"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        if (withAnimatePhysics)
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
        if (withUpdateMode)
            transfer.Transfer(updateMode, "m_UpdateMode");
        transfer.Align();
    }
    int version = 2;
    bool withAnimatePhysics = true;
    bool animatePhysics = true;
    bool withUpdateMode = false;
    int32_t updateMode = 2;
};
} // namespace

TEST_F(AnimatorComponentTest, OldLayoutsTurnAnimatePhysicsIntoTheUpdateMode)
{
    Animator& animator = AddAnimator(nullptr);
    const struct
    {
        StoredAnimator stored;
        int32_t expected;
    } cases[] = {
        {{2, true, true, false, 0}, Animator::kUpdateAnimatePhysics},
        {{2, true, false, true, 2}, Animator::kUpdateNormal}, // the old flag wins over a stored mode
        {{2, false, false, false, 0}, Animator::kUpdateNormal}, // absent: normal
        {{3, false, false, true, 2}, Animator::kUpdateUnscaledTime},
    };
    for (auto c : cases)
    {
        animator.SetUpdateMode(Animator::kUpdateUnscaledTime);
        animator.SetCullingMode(Animator::kCullCompletely);
        ReadObjectThroughStoredLayout(animator, c.stored);
        EXPECT_EQ(animator.GetUpdateMode(), c.expected) << c.stored.version << c.stored.withAnimatePhysics;
        EXPECT_EQ(animator.GetCullingMode(), Animator::kCullCompletely) << "a missing field keeps its value";
    }
}

TEST_F(AnimatorComponentTest, AnEventCrossedByTheStateReachesTheScriptOnce)
{
    AnimationClip& clip = MoveClipWithEvent();
    Animator& animator = AddAnimator(&MoveController(clip));
    TakeEvents();
    RunStages(animator, 0.2f);
    EXPECT_TRUE(TakeEvents().empty()) << "not reached yet";
    RunStages(animator, 0.1f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string> {"EventReceiver.OnFloat:0.250000"}));
    RunStages(animator, 0.1f);
    EXPECT_TRUE(TakeEvents().empty()) << "once";
}

// A clip that played for frames without events gets one from a script: the next crossing fires.
TEST_F(AnimatorComponentTest, AnEventAddedToAPlayingClipReachesTheScript)
{
    AnimationClip& clip = MoveClip();
    AddScript(*m_Root, "EventReceiver");
    Animator& animator = AddAnimator(&MoveController(clip));
    TakeEvents();
    RunStages(animator, 0.1f);
    RunStages(animator, 0.1f);
    AnimationEvent event;
    event.time = 0.25f;
    event.functionName = "OnFloat";
    event.floatParameter = 0.25f;
    clip.m_Events.push_back(event);
    EXPECT_TRUE(TakeEvents().empty());
    RunStages(animator, 0.1f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string> {"EventReceiver.OnFloat:0.250000"}));
}

TEST_F(AnimatorComponentTest, StagesBeyondTheStackJobArrayGiveTheSameResults)
{
    AnimationClip& clip = MoveClip();
    AnimatorController& controller = MoveController(clip);
    for (size_t count : {size_t(124), size_t(125)})
    {
        std::vector<Radir::GameObject*> children;
        std::vector<Animator*> animators;
        dynamic_array<DirectorStageEntry> entries(kMemTempAlloc);
        std::vector<DirectorBinding*> bindings;
        for (size_t i = 0; i < count; ++i)
        {
            Radir::GameObject& root = NewGameObject("root");
            Radir::GameObject& child = NewGameObject("child");
            child.GetTransform()->SetParent(root.GetTransform());
            CoreString error;
            auto* animator = static_cast<Animator*>(AddComponent(root, Animator::kClassID, nullptr, &error));
            m_Animators.push_back(animator->GetInstanceID());
            animator->SetRuntimeAnimatorController(&controller);
            animator->Rebind();
            DirectorBinding* binding = DirectorBinding::Create();
            binding->AdvanceTime(0.5f);
            animator->GetOwnControllerPlayable()->PrepareFrame(binding->GetFrameInfo());
            entries.push_back(DirectorStageEntry {binding, animator, -1, animator->GetRootPlayable(), 0});
            bindings.push_back(binding);
            children.push_back(&child);
        }
        Animator::RunStage(entries, true, true, false);
        for (size_t i = 0; i < count; ++i)
            EXPECT_NEAR(children[i]->GetTransform()->GetLocalPosition().x, 0.5f, 1e-5f) << count << " #" << i;
        for (DirectorBinding* binding : bindings)
            binding->Release();
    }
}

TEST_F(AnimatorComponentTest, TheStagesMarkEachControllersFirstEvaluationWithOrWithoutAnEventsPass)
{
    const auto firstEval = [](const Animator& animator)
    { return animator.GetOwnControllerPlayable()->GetControllerMemory().controllerState->m_FirstEval; };
    // A crowd long enough for runs of jobs, playing a clip without events: no events pass runs.
    AnimatorController& controller = MoveController(MoveClip());
    {
        Crowd crowd(0.3f);
        for (int i = 0; i < 40; ++i)
        {
            Animator& animator = AddCrowdAnimator(controller, crowd);
            animator.GetOwnControllerPlayable()->PrepareFrame(crowd.binding->GetFrameInfo());
            EXPECT_EQ(firstEval(animator), 1u);
        }
        Animator::RunStage(crowd.entries, true, true, false);
        for (size_t i = 0; i < crowd.animators.size(); ++i)
            EXPECT_EQ(firstEval(*crowd.animators[i]), 2u) << "#" << i;
    }

    // One whose clip's event fires in the frame: the events pass runs between its job and the mark.
    Animator& heard = AddAnimator(&MoveController(MoveClipWithEvent()));
    TakeEvents();
    RunStages(heard, 0.3f);
    EXPECT_EQ(TakeEvents().size(), 1u);
    EXPECT_EQ(firstEval(heard), 2u);
}

TEST_F(AnimatorComponentTest, TheStagesGiveEachControllerItsAnimatorsSpeedBeforeItNextSteps)
{
    // A stale speed in each controller's input: whatever path an Animator takes through the
    // prepare stage, its controller's next step runs at the Animator's speed (1).
    const auto speedOf = [](const Animator& animator) -> float&
    { return animator.GetOwnControllerPlayable()->GetControllerMemory().controllerInput->m_Speed; };
    AnimatorController& controller = MoveController(MoveClip());
    Crowd crowd(0.25f);
    for (int i = 0; i < 39; ++i)
        speedOf(AddCrowdAnimator(controller, crowd)) = 0.0f;
    // The last one is culled completely: it gets no evaluation.
    Animator& culled = AddCrowdAnimator(controller, crowd, Animator::kCullCompletely);
    culled.InitializeVisibilityCulling();
    culled.GetAvatarState()->m_FirstEval = false;
    speedOf(culled) = 0.0f;
    ASSERT_FALSE(culled.IsVisible());
    Animator::RunStage(crowd.entries, true, true, false);
    for (size_t i = 0; i < crowd.animators.size(); ++i)
        EXPECT_EQ(speedOf(*crowd.animators[i]), 1.0f) << "#" << i;
}

TEST_F(AnimatorComponentTest, EveryEvaluationReadsThisFramesDeltaAndMarksThePoseAsNotYetMade)
{
    // Stale frame inputs and pose flags: whichever path an Animator takes through the prepare
    // stage (a run of jobs, a lone job, the manual update), it evaluates with this frame's delta.
    AnimatorController& controller = MoveController(MoveClip());
    const auto stale = [](Animator& animator)
    {
        animator.GetAvatarFrameInput()->m_DeltaTime = -1.0f;
        animator.GetAvatarState()->m_SkeletonPoseOutputReady = true;
    };
    const auto expectFresh = [](const Animator& animator, float delta, const char* path)
    {
        EXPECT_EQ(animator.GetAvatarFrameInput()->m_DeltaTime, delta) << path;
        EXPECT_FALSE(animator.GetAvatarState()->m_SkeletonPoseOutputReady) << path;
    };
    for (const size_t count : {size_t(40), size_t(1)})
    {
        Crowd crowd(0.25f);
        for (size_t i = 0; i < count; ++i)
            stale(AddCrowdAnimator(controller, crowd));
        Animator::RunStage(crowd.entries, true, false, false);
        for (Animator* animator : crowd.animators)
            expectFresh(*animator, 0.25f, count == 1 ? "a lone job" : "a run of jobs");
    }
    Crowd manual(0.0f);
    Animator& updated = AddCrowdAnimator(controller, manual);
    stale(updated);
    updated.Update(0.125f);
    expectFresh(updated, 0.125f, "the manual update");
}

// The stage passes record a frame of the avatar and controller states per stepped frame for a
// recording Animator only, and still step it along its clip.
TEST_F(AnimatorComponentTest, OnlyARecordingAnimatorsStagesRecordItsFrames)
{
    const struct
    {
        int32_t mode;
        size_t framesAfterThree;
    } cases[] = {{0, 0}, {2, 3}};
    for (const auto& c : cases)
    {
        Animator& animator = AddAnimator(&MoveController(MoveClip()));
        ASSERT_TRUE(animator.IsReady());
        animator.GetRecorder().SetFrameCapacity(0);
        animator.SetRecorderMode(c.mode);
        for (int frame = 0; frame < 3; ++frame)
            RunStages(animator, 0.25f);
        EXPECT_EQ(animator.GetRecorder().GetFrames().size(), c.framesAfterThree) << "mode " << c.mode;
        EXPECT_NEAR(ChildX(), 0.75f, 1e-5f) << "mode " << c.mode;
        DestroyObjectWithChecks(&animator, true);
    }
}

TEST_F(AnimatorComponentTest, ARingOfThreeKeepsTheLastThreeFramesAndFindsTheNewestNotLater)
{
    AvatarPlayback recorder(kMemAnimation);
    AvatarState state;
    recorder.RecordFrame(state, nullptr, 0.1f);
    EXPECT_EQ(LoggedContaining({"Could not record Animator. Frame allocation has failed."}).size(), 1u);
    EXPECT_EQ(recorder.FindFrame(1.0f), nullptr);

    recorder.SetFrameCapacity(3);
    for (int i = 0; i < 5; ++i)
    {
        state.m_PivotWeight = float(i);
        recorder.RecordFrame(state, nullptr, 1.0f); // times 0, 1, 2, 3, 4
    }
    EXPECT_EQ(recorder.GetStopIndex(), recorder.GetCursorIndex());
    EXPECT_EQ(recorder.GetStartIndex(), (recorder.GetCursorIndex() + 1) % 3) << "the start follows the cursor";
    const struct
    {
        float time;
        float expected;
    } cases[] = {{0.5f, 2.0f}, {3.5f, 3.0f}, {9.0f, 4.0f}, {2.0f, 2.0f}};
    for (const auto& c : cases)
    {
        const AvatarPlayback::Frame* frame = recorder.FindFrame(c.time);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->time, c.expected) << c.time;
        EXPECT_EQ(frame->avatarState->m_PivotWeight, c.expected) << "the frame's own state";
        EXPECT_EQ(recorder.CursorTime(), c.expected);
    }
}

TEST_F(AnimatorComponentTest, AScriptsOnAnimatorMoveTakesOverRootMotionAndTheRootIsReadBack)
{
    AnimationClip& clip = MoveClip();
    AddScript(*m_Root, "RootMover");
    Animator& animator = AddAnimator(&MoveController(clip));
    animator.SetApplyRootMotion(true);
    TakeEvents();
    RunStages(animator, 0.1f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string> {"RootMover.OnAnimatorMove:"}));
    EXPECT_EQ(animator.GetPhaseFlags(), 0u) << "the root-motion bit is cleared on the way out";
    // What the script leaves the root at is what the Animator keeps as its avatar position.
    m_Root->GetTransform()->SetPosition(Vector3f {3, 0, 0});
    RunStages(animator, 0.1f);
    EXPECT_EQ(animator.GetAvatarState()->m_AvatarX.t.x, 3.0f);
    EXPECT_EQ(TakeEvents().size(), 1u);
}

namespace
{
// The humanoid test rig as game objects below `root` (which stands for node 0), each named after
// its node, so that an Animator on `root` finds its skeleton there.
void BuildHumanoidHierarchy(
    const HumanoidAvatar& humanoid, Radir::GameObject& root, const std::function<Radir::GameObject&(const char*)>& make)
{
    const Skeleton& skeleton = *humanoid.rig.skeleton;
    std::vector<Transform*> nodes(skeleton.m_NodeCount, nullptr);
    nodes[0] = root.GetTransform();
    for (uint32_t node = 1; node < skeleton.m_NodeCount; ++node)
    {
        nodes[node] = make(HumanoidAvatar::NodeName(node).c_str()).GetTransform();
        nodes[node]->SetParent(nodes[size_t(skeleton.m_Node.Get()[node].m_ParentIndex)]);
    }
}
} // namespace

Animator& AnimatorComponentTest::AddMoverOnHumanoidRig(const HumanoidAvatar& humanoid)
{
    BuildHumanoidHierarchy(
        humanoid, *m_Root, [this](const char* name) -> Radir::GameObject& { return NewGameObject(name); });
    AddScript(*m_Root, "RootMover");
    return AddAnimator(&MoveController(MoveClip()));
}

// A humanoid Animator's process phase: the pose and IK jobs run, and the scripts hear
// "OnAnimatorIK" once per frame for each layer whose IK pass is on, with that layer's index.
TEST_F(AnimatorComponentTest, OnAnimatorIKComesOncePerIKLayerOfAHumanoid)
{
    HumanoidAvatar humanoid(m_Allocator);
    BuildHumanoidHierarchy(
        humanoid, *m_Root, [this](const char* name) -> Radir::GameObject& { return NewGameObject(name); });
    AnimationClip& clip = MoveClip();
    auto* controller = static_cast<AnimatorController*>(
        Object::CreateByClassID(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(controller->GetInstanceID());
    controller->m_AnimationClips.push_back(PPtr<AnimationClip>(&clip));
    ControllerConstant* constant = BuildConstant(
        *controller, {&Machine(1), &Machine(1), &Machine(1)}, {LayerSetup {0}, LayerSetup {1}, LayerSetup {2}});
    constant->m_LayerArray[1]->m_IKPass = false; // on by default
    controller->SetControllerConstant(constant, 0);
    controller->OnAfterLoad(kAwakeFromFileLoad);
    AddScript(*m_Root, "RootMover");
    Animator& animator = AddAnimator(controller);
    ASSERT_FALSE(animator.IsHumanoid()) << "the default constant has no human";
    animator.SetAvatarConstant(humanoid.constant);
    animator.Rebind();
    ASSERT_TRUE(animator.IsReady());
    ASSERT_TRUE(animator.IsHumanoid());

    for (int frame = 0; frame < 2; ++frame)
    {
        TakeEvents();
        RunStages(animator, 0.1f);
        std::vector<std::string> ik;
        for (const std::string& event : TakeEvents())
        {
            if (event.rfind("RootMover.OnAnimatorIK", 0) == 0)
                ik.push_back(event);
        }
        EXPECT_EQ(ik, (std::vector<std::string> {"RootMover.OnAnimatorIK:0", "RootMover.OnAnimatorIK:2"}))
            << "frame " << frame;
        EXPECT_EQ(animator.GetPhaseFlags(), 0u);
    }
    DestroyObjectWithChecks(&animator, true);
}

// The avatar handed over at run time takes effect at the next binding: whether the Animator is a
// human (and its frames run the IK pass) follows each change, and an unbound one is none.
TEST_F(AnimatorComponentTest, AnAvatarChangedAtRunTimeDecidesWhetherTheNextFramesPoseAHuman)
{
    HumanoidAvatar humanoid(m_Allocator);
    Animator& animator = AddMoverOnHumanoidRig(humanoid);

    struct Case
    {
        const AvatarConstant* avatar;
        bool humanoid;
    };
    const Case cases[] = {{humanoid.constant, true}, {nullptr, false}, {humanoid.constant, true}};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        animator.SetAvatarConstant(cases[i].avatar);
        animator.Rebind();
        ASSERT_TRUE(animator.IsReady()) << "change " << i;
        EXPECT_EQ(animator.IsHumanoid(), cases[i].humanoid) << "change " << i;
        TakeEvents();
        RunStages(animator, 0.1f);
        size_t ik = 0;
        for (const std::string& event : TakeEvents())
            ik += event.rfind("RootMover.OnAnimatorIK", 0) == 0 ? 1 : 0;
        EXPECT_EQ(ik, cases[i].humanoid ? 1u : 0u) << "change " << i;
    }
    animator.ClearBindings();
    EXPECT_FALSE(animator.IsHumanoid()) << "unbound, it has no avatar constant";
    DestroyObjectWithChecks(&animator, true);
}

// A script that drops the Animator's bindings from its IK callback: the rest of the frame passes
// the unbound Animator by (its pose and values are not written, its records not asked for), and
// the next frame binds it again.
TEST_F(AnimatorComponentTest, AnIKCallbackThatDropsTheBindingsLeavesTheFrameToSkipTheAnimator)
{
    HumanoidAvatar humanoid(m_Allocator);
    Animator& animator = AddMoverOnHumanoidRig(humanoid);
    animator.SetAvatarConstant(humanoid.constant);
    animator.Rebind();
    ASSERT_TRUE(animator.IsHumanoid());

    AnimationEventTests::RootMover::IKAction() = [&animator] { animator.ClearBindings(); };
    TakeEvents();
    RunStages(animator, 0.1f);
    AnimationEventTests::RootMover::IKAction() = nullptr;
    EXPECT_FALSE(animator.IsBound());
    EXPECT_EQ(animator.GetAvatarState(), nullptr);
    EXPECT_EQ(animator.GetPhaseFlags(), 0u);
    size_t ik = 0;
    for (const std::string& event : TakeEvents())
        ik += event.rfind("RootMover.OnAnimatorIK", 0) == 0 ? 1 : 0;
    EXPECT_EQ(ik, 1u);

    RunStages(animator, 0.1f);
    EXPECT_TRUE(animator.IsReady());
    DestroyObjectWithChecks(&animator, true);
}

// The controller's step notes whether a state wants its feet kept still; a humanoid's evaluation
// hands that to the frame input its goals read, whichever way it went.
TEST_F(AnimatorComponentTest, AHumanoidsEvaluationHandsItsControllersFeetFlagToItsGoals)
{
    HumanoidAvatar humanoid(m_Allocator);
    BuildHumanoidHierarchy(
        humanoid, *m_Root, [this](const char* name) -> Radir::GameObject& { return NewGameObject(name); });
    Animator& animator = AddAnimator(&MoveController(MoveClip()));
    animator.SetAvatarConstant(humanoid.constant);
    animator.Rebind();
    ASSERT_TRUE(animator.IsHumanoid());
    for (const uint8_t feet : {uint8_t(1), uint8_t(0), uint8_t(1)})
    {
        DirectorBinding* binding = DirectorBinding::Create();
        binding->AdvanceTime(0.1f);
        AnimatorControllerPlayable& playable = *animator.GetOwnControllerPlayable();
        playable.PrepareFrame(binding->GetFrameInfo());
        playable.GetControllerMemory().controllerScratch->m_FeetIK = feet;
        animator.GetAvatarFrameInput()->m_FeetIK = feet == 0;
        dynamic_array<DirectorStageEntry> entries(kMemTempAlloc);
        entries.push_back(DirectorStageEntry {binding, &animator, -1, animator.GetRootPlayable(), 0});
        Animator::RunStage(entries, true, false, false);
        binding->Release();
        EXPECT_EQ(animator.GetAvatarFrameInput()->m_FeetIK, feet != 0) << int(feet);
    }
    DestroyObjectWithChecks(&animator, true);
}

namespace
{
// HipsSkeleton's two nodes with a default pose: "hips" one unit along x from the root.
struct HipsAvatar
{
    explicit HipsAvatar(animrt::memory::Allocator& allocator)
        : allocator(allocator)
    {
        pose = CreateSkeletonPose(hips.skeleton, allocator);
        pose->m_X.Get()[1].t = {1, 0, 0, 0};
        constant
            = CreateAvatarConstant(&hips.skeleton, pose, pose, nullptr, nullptr, -1, animrt::math::xform(), allocator);
        constant->m_SkeletonNameIDArray.Set(hips.nameIDs, 2);
    }
    ~HipsAvatar()
    {
        DestroyAvatarConstant(constant, allocator);
        DestroySkeletonPose(pose, allocator);
    }
    animrt::memory::Allocator& allocator;
    HipsSkeleton hips;
    SkeletonPose* pose = nullptr;
    AvatarConstant* constant = nullptr;
};

std::vector<float> Floats(const Matrix4x4f& matrix)
{
    return std::vector<float>(matrix.m_Data, matrix.m_Data + 16);
}

Matrix4x4f ScaleAndMove(float scale, float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    for (int i = 0; i < 3; ++i)
        matrix.Get(i, i) = scale;
    matrix.Get(0, 3) = x;
    return matrix;
}
} // namespace

// An optimized generic Animator has no transform values to write its pose with: the process stage
// still places its skeleton's pose, which the prepare stage marked as not yet made.
TEST_F(AnimatorComponentTest, AnOptimizedGenericAnimatorsProcessStagePlacesItsSkeletonPose)
{
    HipsAvatar avatar(m_Allocator);
    NewGameObject("hips").GetTransform()->SetParent(m_Root->GetTransform());
    Animator& animator = AddAnimator(&MoveController(MoveClip()));
    animator.SetHasTransformHierarchy(false);
    animator.SetAvatarConstant(avatar.constant);
    animator.Rebind();
    animator.InitializeVisibilityCulling();
    ASSERT_TRUE(animator.IsReady());
    ASSERT_FALSE(animator.IsHumanoid());
    RunStages(animator, 0.1f, true, false);
    EXPECT_FALSE(animator.GetAvatarState()->m_SkeletonPoseOutputReady);
    RunStages(animator, 0.0f, false, true);
    EXPECT_TRUE(animator.GetAvatarState()->m_SkeletonPoseOutputReady);
    // The hips' default place, one unit out from the root.
    const SkeletonMatrix* global = animator.GetAvatarFrameOutput()->m_GlobalPose->m_X.Get();
    EXPECT_FLOAT_EQ(global[1].m_Columns[3].x - global[0].m_Columns[3].x, 1.0f);
    DestroyObjectWithChecks(&animator, true);
}

// An optimized Animator's pose through the module: bones map onto its avatar's skeleton, and the
// skinning matrices are the pose seen from the root node with the root's translation and
// rotation taken out but its scale kept (the root's inverse frame is orthonormal).
TEST_F(AnimatorComponentTest, SkinningMatricesTakeTheRootFrameOutWithoutItsScale)
{
    HipsAvatar avatar(m_Allocator);
    Radir::GameObject& hips = NewGameObject("hips");
    hips.GetTransform()->SetParent(m_Root->GetTransform());
    m_Root->GetTransform()->SetPosition(Vector3f {3, 0, 0});
    m_Root->GetTransform()->SetLocalScale(Vector3f {2, 2, 2});
    Animator& animator = AddAnimator(nullptr);
    animator.SetHasTransformHierarchy(false);
    animator.SetAvatarConstant(avatar.constant);
    animator.Rebind();
    ASSERT_TRUE(animator.IsBound());

    AnimRuntimeAnimation module;
    const uint32_t bones[3] = {AnimationNameHash("hips"), AnimationNameHash("tail"), 0};
    uint16_t map[3] = {7, 7, 7};
    EXPECT_FALSE(module.MapSkinnedBones(animator, bones, 3, map));
    EXPECT_EQ((std::vector<uint16_t> {map[0], map[1], map[2]}), (std::vector<uint16_t> {1, 0xFFFF, 7}));
    EXPECT_EQ(LoggedContaining({"The input bones do not match the skeleton of the Avatar(NULL)."}).size(), 1u);
    EXPECT_TRUE(module.MapSkinnedBones(animator, bones, 0, map));

    // Root at x 3 scaled 2, hips one unit out: globally 2 x at 5 and 2 x at 3.
    uint16_t skeletonNodes[2] = {0, 1};
    for (const bool copyGlobal : {false, true})
    {
        Matrix4x4f outputs[2];
        auto* data = static_cast<AnimatedPoseSkinningJobData*>(
            RADIR_MALLOC(kMemTempJobAlloc, sizeof(AnimatedPoseSkinningJobData)));
        *data = AnimatedPoseSkinningJobData {&animator, skeletonNodes, 0, 2, nullptr, uint8_t(copyGlobal), outputs};
        AnimatedPoseSkinningJob(data);
        const float root = copyGlobal ? 3.0f : 0.0f;
        EXPECT_EQ(Floats(outputs[0]), Floats(ScaleAndMove(2.0f, root))) << copyGlobal;
        EXPECT_EQ(Floats(outputs[1]), Floats(ScaleAndMove(2.0f, root + 2.0f))) << copyGlobal;
    }
    DestroyObjectWithChecks(&animator, true);
}

// The frame skips its message walk while no controller playable holds behaviours: one Animator's
// behaviours going must not silence another's.
TEST_F(AnimatorComponentTest, BehavioursStillHearTheirStateAfterAnotherAnimatorsBehavioursGo)
{
    AnimationClip& clip = MoveClip();
    AnimatorController& controller = MoveController(clip);
    AttachEnterNoter(controller, 7);
    Animator& kept = AddAnimator(&controller);
    Radir::GameObject& other = NewGameObject("other");
    CoreString error;
    auto* gone = static_cast<Animator*>(AddComponent(other, Animator::kClassID, nullptr, &error));
    ASSERT_NE(gone, nullptr) << error.c_str();
    gone->SetRuntimeAnimatorController(&controller);
    gone->Rebind();
    ASSERT_FALSE(gone->GetControllerPlayables().empty());
    ASSERT_TRUE(gone->GetControllerPlayables()[0]->HasStateMachineBehaviours());
    DestroyObjectWithChecks(gone, true);

    ControllerTests::BehaviourLog().clear();
    RunStages(kept, 0.1f);
    EXPECT_EQ(ControllerTests::BehaviourLog(), (std::vector<std::string> {"EnterNoter.OnStateEnter:7/1001/0"}));
    ControllerTests::BehaviourLog().clear();
}

// The root-motion pass skips the behaviours' move message while no controller holds behaviours:
// one that does hears it in every frame.
TEST_F(AnimatorComponentTest, AStatesBehaviourHearsItsMoveMessageEveryFrame)
{
    AnimatorController& controller = MoveController(MoveClip());
    AttachBehaviour(controller, "MoveNoter");
    Animator& animator = AddAnimator(&controller);
    ControllerTests::BehaviourLog().clear();
    RunStages(animator, 0.1f);
    RunStages(animator, 0.1f);
    EXPECT_EQ(ControllerTests::BehaviourLog(),
        (std::vector<std::string> {"MoveNoter.OnStateMove:1001/0", "MoveNoter.OnStateMove:1001/0"}));
    ControllerTests::BehaviourLog().clear();
}

// The root's own curves are written by the root-motion pass, which asks the bindings made at the
// last rebind whether they have any: a controller change brings its own answer.
TEST_F(AnimatorComponentTest, TheRootsOwnCurvesMoveItWithoutRootMotionAfterEachRebind)
{
    Animator& animator = AddAnimator(&MoveController(MoveClip("child")));
    RunStages(animator, 0.5f);
    EXPECT_NEAR(ChildX(), 0.5f, 1e-5f);
    EXPECT_EQ(m_Root->GetTransform()->GetLocalPosition().x, 0.0f);

    animator.SetRuntimeAnimatorController(&MoveController(MoveClip("")));
    animator.Rebind();
    RunStages(animator, 0.5f);
    EXPECT_NEAR(m_Root->GetTransform()->GetLocalPosition().x, 0.5f, 1e-5f);
}

// A clip that animates every position of the set writes them without a look for defaults; one
// beside a transform only another clip animates takes the look. Frame by frame (the child's
// position to the bit, every event) both give what the look-up alone gives.
TEST_F(AnimatorComponentTest, ClipsAnimatingEveryValueOfAKindGiveTheFramesOfTheLookUp)
{
    Radir::GameObject& other = NewGameObject("other");
    other.GetTransform()->SetParent(m_Root->GetTransform());
    for (const bool partial : {false, true})
    {
        SCOPED_TRACE(partial ? "partial" : "every position");
        AnimationClip& clip = MoveClipWithEvent();
        AnimatorController& controller = MoveController(clip, partial ? &MoveClip("other") : nullptr);
        std::vector<std::vector<uint32_t>> traces;
        for (const bool marked : {true, false})
        {
            m_Child->GetTransform()->SetLocalPosition(Vector3f {0, 0, 0});
            Animator& animator = AddAnimator(&controller);
            AnimationSetClip& record = controller.GetAnimationSetBindings()->animationSet->clips[0];
            if (marked)
                EXPECT_EQ(record.animatedKinds, partial ? 0 : kAnimatedPositions);
            else
                record.animatedKinds = 0;
            TakeEvents();
            std::vector<uint32_t> trace;
            for (float delta : {0.0f, 0.2f, 0.1f, 0.35f, 0.5f})
            {
                RunStages(animator, delta);
                const Vector3f position = m_Child->GetTransform()->GetLocalPosition();
                for (float value : {position.x, position.y, position.z})
                    trace.push_back(std::bit_cast<uint32_t>(value));
                trace.push_back(uint32_t(TakeEvents().size()));
            }
            traces.push_back(trace);
            DestroyObjectWithChecks(&animator, true);
        }
        EXPECT_EQ(traces[0], traces[1]);
        EXPECT_NE(traces[0][4 * 3], 0u) << "the clip moved the child";
        EXPECT_NE(traces[0][4 * 2 + 3], 0u) << "the event at 0.25 s, crossed in the third frame";
    }
}
