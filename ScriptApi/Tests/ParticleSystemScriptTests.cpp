/*
 * Tests the script-side particle system code: walks over a hierarchy of systems, the play, emit
 * and alive calls, the layout of the emit record, and disposal of a resource after a body has run.
 * Recording functions are registered under the names of the particle natives; they note their
 * arguments in namespace-level variables or answer from them. The fixture registers them before
 * its first test and clears the lists before each one. A test then builds a small tree with
 * MakeNode, calls the script method and compares the recorded systems, in order, with what the
 * walk should reach.
 */
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Binding/ScriptDisposal.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Script code driving particle systems over a real hierarchy of stand-in particle components; the
// particle natives are not in this program, so recording natives stand in under their names.
// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace ParticleScriptCases
{
using RadirEngine::ParticleSystem;
using RadirEngine::ParticleSystemEmitParams;
using RadirEngine::ParticleSystemIteratorDelegate;
using ScriptApiTests::CatchManaged;

// The recorders are registered as plain function pointers and cannot capture anything, so what
// they note lives in variables at namespace scope.
std::vector<ParticleSystem*> s_Played;
std::vector<ParticleSystem*> s_Visited;
ParticleSystem* s_StopAt = nullptr;
std::vector<std::pair<ParticleSystem*, int32_t>> s_Emitted;
// A copy of the last record passed by pointer, taken during the call so that it can be compared
// afterwards. SetUp does not reset it, so read it only after an emit with parameters.
ParticleSystemEmitParams s_EmittedRecord {};
std::vector<std::pair<ParticleSystem*, bool>> s_Enabled;
std::vector<ParticleSystem*> s_Alive;

// Answers false because true is the answer that can end a walk early, as the VisitUntilStop cases
// show.
bool RecordPlay(ParticleSystem* system)
{
    s_Played.push_back(system);
    return false;
}
void RecordEmit(ParticleSystem* system, int32_t count)
{
    s_Emitted.push_back({system, count});
}
void RecordEmitWithParams(ParticleSystem* system, ParticleSystemEmitParams* emitParams, int32_t count)
{
    s_EmittedRecord = *emitParams;
    s_Emitted.push_back({system, count});
}
// A system is alive if the test has listed it in s_Alive. With the list empty, as SetUp leaves it,
// the answer is false for all systems.
bool AnswerAlive(ParticleSystem* system)
{
    return std::find(s_Alive.begin(), s_Alive.end(), system) != s_Alive.end();
}
void RecordSetEnabled(ParticleSystem* system, bool value)
{
    s_Enabled.push_back({system, value});
}

// The initializer of a function-local static runs once, so further calls add nothing a second
// time. The strings must match the full managed signatures, parameter types included: the two emit
// natives take different arguments and go to different recorders.
void RegisterParticleNatives()
{
    static const bool registered = []
    {
        using managed::InternalCalls::Add;
        Add("RadirEngine.ParticleSystem::Internal_Play(RadirEngine.ParticleSystem)", (void*)&RecordPlay);
        Add("RadirEngine.ParticleSystem::Internal_IsAlive(RadirEngine.ParticleSystem)", (void*)&AnswerAlive);
        Add("RadirEngine.ParticleSystem::INTERNAL_CALL_Emit(RadirEngine.ParticleSystem,System.Int32)",
            (void*)&RecordEmit);
        Add("RadirEngine.ParticleSystem::Internal_Emit(RadirEngine.ParticleSystem/EmitParams&,System.Int32)",
            (void*)&RecordEmitWithParams);
        Add("RadirEngine.ParticleSystem/EmissionModule::SetEnabled(RadirEngine.ParticleSystem,System.Boolean)",
            (void*)&RecordSetEnabled);
        return true;
    }();
    (void)registered;
}

// Notes each system it is called with; true at s_StopAt.
bool VisitUntilStop(managed::Object*, ParticleSystem* system)
{
    // Noted before the comparison, so the system that stops the walk is itself in s_Visited.
    s_Visited.push_back(system);
    return system == s_StopAt;
}

// One game object, optionally with a particle system, below a parent.
struct Node
{
    RadirEngine::GameObject* gameObject;
    RadirEngine::Transform* transform;
    ParticleSystem* system;
};

// Builds one tree node; a null parent makes it a root. The component is attached to the native
// object and then looked up through the script-side GetComponent, so node.system is the wrapper
// script code would get. The lookup has to follow AddComponent.
Node MakeNode(bool withSystem, const Node* parent)
{
    Node node {};
    node.gameObject = managed::New<RadirEngine::GameObject>();
    if (withSystem)
        AddComponent(*static_cast<Radir::GameObject*>(node.gameObject->GetNativePointer()),
            ScriptApiTests::stand_in::ParticleSystem::kClassID, nullptr, nullptr);
    node.transform = node.gameObject->GetComponent<RadirEngine::Transform>();
    if (parent != nullptr)
        node.transform->SetParent(parent->transform);
    node.system = node.gameObject->GetComponent<ParticleSystem>();
    return node;
}

// The recorded state outlives a single test, so it is cleared before each one; otherwise a later
// test would see the systems of an earlier one.
class ParticleScript : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterParticleNatives(); }
    void SetUp() override
    {
        s_Played.clear();
        s_Visited.clear();
        s_StopAt = nullptr;
        s_Emitted.clear();
        s_Enabled.clear();
        s_Alive.clear();
    }
};

TEST_F(ParticleScript, ASystemIsAliveWhenItOrWithChildrenASystemBelowItIs)
{
    const Node a = MakeNode(true, nullptr);
    const Node b = MakeNode(true, &a);
    EXPECT_FALSE(a.system->IsAlive());
    s_Alive = {b.system};
    EXPECT_TRUE(a.system->IsAlive()) << "with its children by default";
    EXPECT_FALSE(a.system->IsAlive(false));
    s_Alive = {a.system};
    EXPECT_TRUE(a.system->IsAlive(false));
    // Here the parent is listed as alive and its child is asked, children included; the parent
    // must not count.
    EXPECT_FALSE(b.system->IsAlive()) << "the walk goes down only";
    RadirEngine::Object::DestroyImmediate(a.gameObject, false);
}

// With B a plain object, the walk from A ends there: C is a system, but just one play is recorded.
// With B a system, all three play.
TEST_F(ParticleScript, PlayReachesOnlySystemsJoinedToTheRootByAnUnbrokenChainOfSystems)
{
    struct Case
    {
        bool middleIsSystem;
        bool withChildren;
        // Also the length of the expected prefix: the systems are listed in walk order A, B, C, so
        // 1 means A alone and 3 means the whole chain.
        size_t played;
    };
    // Root A, child B, grandchild C (always a system).
    const Case cases[] = {{true, true, 3}, {false, true, 1}, {true, false, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.played);
        const Node a = MakeNode(true, nullptr);
        const Node b = MakeNode(c.middleIsSystem, &a);
        const Node c3 = MakeNode(true, &b);
        ASSERT_NE(a.system, nullptr);
        // SetUp runs once per test, not per case, so plays from the previous case have to be
        // dropped here.
        s_Played.clear();
        a.system->PlayTree(c.withChildren);
        const std::vector<ParticleSystem*> all = {a.system, b.system, c3.system};
        EXPECT_EQ(s_Played, std::vector<ParticleSystem*>(all.begin(), all.begin() + std::ptrdiff_t(c.played)));
        RadirEngine::Object::DestroyImmediate(a.gameObject, false);
    }

    const Node root = MakeNode(true, nullptr);
    root.system->PlayAll();
    // Read after the first PlayAll, which has to have filled it. The second call must leave the
    // same pointer in place; an equal but newly made delegate would fail.
    ParticleSystemIteratorDelegate* kept = ParticleSystem::s_PlayDelegate;
    ASSERT_NE(kept, nullptr);
    root.system->PlayAll();
    EXPECT_EQ(ParticleSystem::s_PlayDelegate, kept) << "the play delegate is made once";
    RadirEngine::Object::DestroyImmediate(root.gameObject, false);
}

// The walk is depth first: A, B, C, then D. The result is true when the root's own visit or the
// walk below it answers true, and a true from a direct child such as B skips both its own children
// and its later siblings.
TEST_F(ParticleScript, TheTreeWalkRunsBothSidesButABranchStopsAtTheFirstTrue)
{
    // A with children B (child C) and D, all systems.
    const Node a = MakeNode(true, nullptr);
    const Node b = MakeNode(true, &a);
    const Node c = MakeNode(true, &b);
    const Node d = MakeNode(true, &a);
    ParticleSystemIteratorDelegate* visit = ParticleSystemIteratorDelegate::Create(&VisitUntilStop, nullptr);

    struct Case
    {
        ParticleSystem* stopAt;
        bool result;
        std::vector<ParticleSystem*> visited;
    };
    const Case cases[] = {
        {nullptr, false, {a.system, b.system, c.system, d.system}},
        // True at the root does not cut the walk below it.
        {a.system, true, {a.system, b.system, c.system, d.system}},
        // True in a subtree ends the whole walk below the root.
        {b.system, true, {a.system, b.system}},
        // What the recursion returns is ignored: C's true does not keep D from the walk.
        {c.system, false, {a.system, b.system, c.system, d.system}},
    };
    for (const Case& testCase : cases)
    {
        s_Visited.clear();
        s_StopAt = testCase.stopAt;
        EXPECT_EQ(a.system->ForEachInTree(true, visit), testCase.result);
        EXPECT_EQ(s_Visited, testCase.visited);
    }
    RadirEngine::Object::DestroyImmediate(a.gameObject, false);
}

// The walk has no null check up front: the exception comes when the delegate is needed. With a
// plain object as the sole child there is nothing to call it on, so ForEachBelow returns false.
TEST_F(ParticleScript, ANullDelegateRaisesAtTheFirstSystemItWouldVisit)
{
    const Node a = MakeNode(true, nullptr);
    const Node plain = MakeNode(false, &a);
    MakeNode(true, &plain); // hidden below the plain object
    EXPECT_EQ(CatchManaged([&] { a.system->ForEachInTree(true, nullptr); }).className, "System.NullReferenceException");
    EXPECT_EQ(CatchManaged([&] { a.system->ForEachInTree(false, nullptr); }).className, "System.NullReferenceException");
    EXPECT_FALSE(ParticleSystem::ForEachBelow(a.transform, nullptr)) << "no system is visited";

    // A system directly below the root gives the walk something to visit, so the call that just
    // returned false now raises.
    MakeNode(true, &a);
    EXPECT_EQ(CatchManaged([&] { ParticleSystem::ForEachBelow(a.transform, nullptr); }).className,
        "System.NullReferenceException");
    // A null transform raises too, before any system comes into it.
    EXPECT_EQ(CatchManaged([&] { ParticleSystem::ForEachBelow(nullptr, nullptr); }).className,
        "System.NullReferenceException");
    EXPECT_TRUE(s_Played.empty());
    RadirEngine::Object::DestroyImmediate(a.gameObject, false);
}

// A disposable resource that counts its disposals.
struct CountingDisposable : managed::Object
{
    // Has no initializer: the test expects 1 after the first disposal, so it relies on
    // managed::New returning a zeroed object.
    int32_t disposed;
    void Dispose() { ++disposed; }
};
RADIR_MANAGED_TYPE(CountingDisposable);

// Enters the interface and the method in the managed class description; the C++ struct alone does
// not declare that it is an IDisposable.
RADIR_MANAGED_CLASS(CountingDisposable, managed::Object, "", "CountingDisposable")
{
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(disposed);
    RADIR_METHOD(Dispose);
}

// DisposeAfter passes on the body's result, here 7, and lets its exception through unchanged. The
// same resource is used twice, so the count goes from 1 to 2, one disposal per call.
TEST(ScriptDisposal, TheResourceIsDisposedAfterTheBodyAlsoWhenAnExceptionPasses)
{
    auto* resource = managed::New<CountingDisposable>();
    EXPECT_EQ(RadirEngine::DisposeAfter(resource, [] { return 7; }), 7);
    EXPECT_EQ(resource->disposed, 1);
    const auto raised = CatchManaged(
        [&] { RadirEngine::DisposeAfter(resource, [] { managed::RaiseInvalidOperation("walk failed"); }); });
    EXPECT_EQ(raised.message, "walk failed");
    EXPECT_EQ(resource->disposed, 2);
    // Not disposable: left alone.
    RadirEngine::DisposeAfter(managed::String::NewFromUTF8("plain"), [] { });
}

// Byte positions of the flags each setter writes.
TEST(EmitParams, EachSetterStoresItsValueAndSetsOnlyItsFlag)
{
    using Setter = void (*)(ParticleSystemEmitParams&);
    struct Case
    {
        Setter set;
        // Offset from the start of the record, not an index. The nine flag bytes begin at 112, so
        // offset 117 is index 5 and 120 is index 8.
        size_t flag;
    };
    const Case cases[] = {
        {[](ParticleSystemEmitParams& p) { p.set_position({1, 2, 3}); }, 112},
        {[](ParticleSystemEmitParams& p) { p.SetMotionVector({0, 1, 0}); }, 113},
        {[](ParticleSystemEmitParams& p) { p.SetAxisVector({0, 0, 1}); }, 114},
        {[](ParticleSystemEmitParams& p) { p.SetRotationDegrees(90.0f); }, 115},
        {[](ParticleSystemEmitParams& p) { p.set_startSize(2.0f); }, 117},
        {[](ParticleSystemEmitParams& p) { p.set_startColor({255, 0, 0, 255}); }, 118},
        {[](ParticleSystemEmitParams& p) { p.set_startLifetime(4.0f); }, 120},
    };
    // Copies bytes 112 to 120 out of the raw record, so the test fails if a layout change moves
    // the flags, even when the setters still agree with each other.
    auto flags = [](const ParticleSystemEmitParams& record)
    {
        std::vector<uint8_t> bytes(9);
        std::memcpy(bytes.data(), reinterpret_cast<const uint8_t*>(&record) + 112, 9);
        return bytes;
    };
    const ParticleSystemEmitParams zeroed {};
    EXPECT_EQ(flags(zeroed), std::vector<uint8_t>(9, 0));

    // Collects the effect of all setters, while a fresh record in each pass shows what one setter
    // does alone.
    ParticleSystemEmitParams all {};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flag);
        ParticleSystemEmitParams one {};
        c.set(one);
        std::vector<uint8_t> expected(9, 0);
        expected[c.flag - 112] = 1;
        EXPECT_EQ(flags(one), expected);
        c.set(all);
    }
    // Indices 4 and 7, offsets 116 and 119, stay 0 because no setter in the table writes them.
    const std::vector<uint8_t> allSet = {1, 1, 1, 1, 0, 1, 1, 0, 1};
    EXPECT_EQ(flags(all), allSet);
    for (const Case& c : cases)
        c.set(all); // setting again clears nothing
    EXPECT_EQ(flags(all), allSet);

    EXPECT_EQ(all.m_Particle.m_Rotation.x, 0.0f);
    EXPECT_EQ(all.m_Particle.m_Rotation.y, 0.0f);
    // The setter takes degrees and the record holds radians about z: 90 degrees becomes pi / 2,
    // about 1.5707964, with x and y left at 0.
    EXPECT_EQ(all.m_Particle.m_Rotation.z, 1.5707964f);
    EXPECT_EQ(all.m_Particle.m_StartColor.r, 255);
    EXPECT_EQ(all.m_Particle.m_StartLifetime, 4.0f);
}

TEST_F(ParticleScript, EmitHandsTheRecordByReferenceAndTheModuleItsSystem)
{
    const Node node = MakeNode(true, nullptr);
    ParticleSystemEmitParams overrides {};
    overrides.set_position({1, 2, 3});
    overrides.set_startColor({0, 255, 0, 255});
    // The two overloads reach different natives, but both recorders append to s_Emitted, so the
    // list shows the order of the calls as well as the counts.
    node.system->Emit(overrides, 3);
    node.system->Emit(5);
    ASSERT_EQ(s_Emitted.size(), 2u);
    EXPECT_EQ(s_Emitted[0], std::make_pair(node.system, 3));
    EXPECT_EQ(s_Emitted[1], std::make_pair(node.system, 5));
    // Compares the whole record, so the fields and flags that were not set must arrive unchanged
    // along with the position and colour.
    EXPECT_EQ(std::memcmp(&s_EmittedRecord, &overrides, sizeof overrides), 0);

    RadirEngine::ParticleSystemEmissionModule emission = node.system->GetEmission();
    emission.SetEnabled(false);
    // Destroyed between the two SetEnabled calls on purpose. From here on node.system serves as a
    // pointer to compare, which is all the recorder needs.
    RadirEngine::Object::DestroyImmediate(node.gameObject, false);
    // The module still holds the destroyed system: the call goes through and raises nothing here.
    EXPECT_EQ(CatchManaged([&] { emission.SetEnabled(true); }).className, "(nothing raised)");
    // The extra parentheses keep the commas inside the braces from splitting the macro argument.
    EXPECT_EQ(s_Enabled, (std::vector<std::pair<ParticleSystem*, bool>> {{node.system, false}, {node.system, true}}));
}
} // namespace ParticleScriptCases
