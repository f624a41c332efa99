/*
 * Checks the managed side of playable nodes without a director behind it: comparison, connection,
 * index checks, disposal and the overridable hooks. The fixture registers small C++ functions
 * under the names of the natives that Playable calls, and these record their arguments or return
 * fixed answers. Nodes are made unbound and given a made-up pointer that is compared but not
 * followed. The finaliser test adds a script class of its own and forces a collection to see which
 * nodes were finalised.
 */
#include "ScriptApi/Rendering/Playable.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace PlayableScriptCases
{
using RadirEngine::Playable;
using ScriptApiTests::CatchManaged;

// Doubles of the director's natives: what the managed side asks of them.
std::vector<int32_t> gConnectedPorts;
// Records the ports it was given and reports success, so a true from Playable::Connect means that
// the managed checks let the call through to here.
bool ConnectDouble(Playable*, Playable*, int32_t sourcePort, int32_t targetPort)
{
    gConnectedPorts = {sourcePort, targetPort};
    return true;
}
// With an empty array even index 0 is out of range, which the test of the input weights relies on.
managed::ArrayOf<Playable*>* NoInputs(Playable*)
{
    return managed::ArrayOf<Playable*>::New(0);
}
void AddNothing(Playable*, managed::Object*) { }
// The id is the pointer itself, so two nodes given the same number count as the same native node
// and a released one has id 0.
intptr_t IdOfPointer(Playable* playable)
{
    return reinterpret_cast<intptr_t>(playable->m_Ptr);
}

class PlayableScripts : public BindingTests::BindingTest
{
protected:
    // A node as the director leaves it: a native pointer (here only an identity) and an id.
    static Playable* Node(uintptr_t native)
    {
        // Avoids the normal way of making a node, which raises while the director's own natives
        // are not registered.
        auto* playable = ScriptApiTests::Unbound<Playable>();
        playable->m_Ptr = reinterpret_cast<void*>(native);
        playable->m_UniqueId = int32_t(native);
        // The pointer is only an identity: finalized, it would go to a release native this
        // program lacks, at some later point of another test.
        managed::Heap::SuppressFinalize(playable);
        return playable;
    }

    // The four registrations are members, so they are in place for the whole body of each test.
    BindingTests::ScopedInternalCall m_Connect {
        "RadirEngine.Experimental.Director.Playable::ConnectInternal", reinterpret_cast<const void*>(&ConnectDouble)};
    BindingTests::ScopedInternalCall m_Inputs {
        "RadirEngine.Experimental.Director.Playable::GetInputs", reinterpret_cast<const void*>(&NoInputs)};
    BindingTests::ScopedInternalCall m_InputList {
        "RadirEngine.Experimental.Director.Playable::GetInputsInternal", reinterpret_cast<const void*>(&AddNothing)};
    BindingTests::ScopedInternalCall m_Id {
        "RadirEngine.Experimental.Director.Playable::GetUniqueIDInternal", reinterpret_cast<const void*>(&IdOfPointer)};
};

TEST_F(PlayableScripts, EmptyNodesAreEqualAndLiveOnesCompareByNativeId)
{
    // Until the animation library registers the director's natives, making a node raises.
    EXPECT_EQ(CatchManaged([] { managed::New<Playable>(); }).className, "System.MissingMethodException");

    // A null pointer is what marks a node as released. Two such nodes are equal to each other and
    // also to null.
    Playable* released = Node(0);
    Playable* alsoReleased = Node(0);
    EXPECT_TRUE(Playable::op_Equality(released, alsoReleased));
    EXPECT_TRUE(Playable::op_Equality(released, nullptr));
    EXPECT_FALSE(Playable::op_Implicit(released));
    EXPECT_FALSE(Playable::IsAlive(released));

    Playable* live = Node(0x1000);
    Playable* sameNative = Node(0x1000);
    // Makes the managed ids differ, 99 against 4096, while the pointers stay the same.
    sameNative->m_UniqueId = 99;
    EXPECT_TRUE(Playable::op_Equality(live, sameNative)) << "the native ids decide, not the managed ones";
    EXPECT_TRUE(Playable::op_Inequality(live, released));
    EXPECT_TRUE(live->Equals(sameNative));
    EXPECT_FALSE(live->Equals(managed::String::NewFromUTF8("node")));
    // Unlike the equality operator, IsAlive does not accept null.
    EXPECT_EQ(CatchManaged([] { Playable::IsAlive(nullptr); }).className, "System.NullReferenceException");
}

TEST_F(PlayableScripts, ConnectWithoutPortsSkipsTheIndexTestsAndIndexesAreChecked)
{
    Playable* source = Node(0x10);
    Playable* target = Node(0x20);
    EXPECT_TRUE(Playable::Connect(source, target));
    // Leaving the ports out reaches the native as -1 for both, a value that the index check
    // refuses elsewhere.
    EXPECT_EQ(gConnectedPorts, (std::vector<int32_t> {-1, -1}));

    EXPECT_EQ(CatchManaged([&] { target->SetInputWeight(-1, 0.5f); }).className, "System.IndexOutOfRangeException");
    EXPECT_EQ(CatchManaged([&] { target->GetInputWeight(0); }).className, "System.IndexOutOfRangeException")
        << "no inputs yet";
    // A released source raises the same exception as a null target.
    EXPECT_EQ(CatchManaged([&] { Playable::Connect(Node(0), target); }).className, "System.NullReferenceException");
    EXPECT_EQ(CatchManaged([&] { Playable::Connect(source, nullptr); }).className, "System.NullReferenceException");

    auto* list = managed::List<Playable*>::New();
    // Starts with one entry; a list that was empty from the beginning could not show that it was
    // cleared.
    list->Add(source);
    target->GetInputList(list);
    EXPECT_EQ(list->get_Count(), 0) << "emptied even when the native side adds nothing";
}

// A script node that notes its finalisation by tag (finalisers run on the collector's thread).
struct FinalizedNode : Playable
{
    // Tags are noted instead of addresses, so the record does not refer to the objects whose
    // collection is being tested.
    int32_t tag;
    void Finalize();

    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    // Returns the list without locking; a caller has to hold Lock() while using it, as the two
    // users here do.
    static std::vector<int32_t>& Finalized()
    {
        static std::vector<int32_t> tags;
        return tags;
    }
    static bool WasFinalized(int32_t tag)
    {
        std::lock_guard lock(Lock());
        return std::find(Finalized().begin(), Finalized().end(), tag) != Finalized().end();
    }
};

// Replaces the finaliser of Playable and does not call it, so a finalised node of this class notes
// its tag and releases nothing.
void FinalizedNode::Finalize()
{
    std::lock_guard lock(Lock());
    Finalized().push_back(tag);
}
} // namespace PlayableScriptCases

// Stands at global scope with the qualified name, which is why the namespace is closed before it
// and opened again after it.
RADIR_MANAGED_TYPE(PlayableScriptCases::FinalizedNode);

namespace PlayableScriptCases
{
RADIR_MANAGED_CLASS(FinalizedNode, Playable, "", "FinalizedNode")
{
    RADIR_FIELD(tag);
    // Registered as an override so that the collector's call reaches this version.
    RADIR_METHOD(Finalize).Override().Family();
}

void ReleaseNothing(Playable*) { }

TEST_F(PlayableScripts, DisposingANodeKeepsItsFinaliserFromRunning)
{
    // Dispose on a node with a pointer calls this native, so it has to be registered before the
    // thread below starts.
    BindingTests::ScopedInternalCall release {"RadirEngine.Experimental.Director.Playable::ReleaseEnginePlayable",
        reinterpret_cast<const void*>(&ReleaseNothing)};
    // Made on a thread of their own, so that no copy of their address stays on this stack for the
    // conservative scan.
    std::thread(
        []
        {
            // The thread has to be known to the runtime before it makes managed objects, and is
            // detached again before it ends.
            managed::ThreadRecord* thread = managed::ThreadRecord::Attach(managed::Runtime::GetDomain());
            // This node is the control: without its finalisation, the absence of tag 2 could just
            // mean that no collection took place.
            auto* kept = ScriptApiTests::Unbound<FinalizedNode>();
            kept->tag = 1;
            auto* disposed = ScriptApiTests::Unbound<FinalizedNode>();
            disposed->tag = 2;
            // Gives Dispose something to release; the check below sees the pointer cleared.
            disposed->m_Ptr = reinterpret_cast<void*>(0x40);
            disposed->Dispose();
            EXPECT_EQ(disposed->m_Ptr, nullptr);
            managed::ThreadRecord::Detach(thread);
        })
        .join();
    managed::Heap::CollectAndWaitForFinalizers();
    EXPECT_TRUE(FinalizedNode::WasFinalized(1));
    EXPECT_FALSE(FinalizedNode::WasFinalized(2));
}

TEST_F(PlayableScripts, TheFourNotificationHooksAreVirtualAndEmpty)
{
    const managed::Class* klass = managed::ClassOf<Playable>();
    for (const char* name : {"PrepareFrame", "ProcessFrame", "OnSetTime", "OnSetPlayState"})
    {
        // The count is left open because the hooks differ in their parameters, and the search is
        // limited to Playable itself so that an inherited method of that name would not do.
        const managed::Method* hook = klass->FindMethod(name, -1, managed::kSearchDeclaredOnly);
        ASSERT_NE(hook, nullptr) << name;
        EXPECT_TRUE(hook->IsVirtual()) << name;
    }
    EXPECT_TRUE(managed::ClassOf<RadirEngine::FrameData>()->IsValueType());

    Playable* node = Node(0x30);
    // Called directly on the base class, the hooks have to return without raising and leave the
    // node's pointer as it was.
    node->PrepareFrame({1, 0.5, 0.25, 1.0f});
    node->ProcessFrame({1, 0.5, 0.25, 1.0f}, nullptr);
    node->OnSetTime(2.0f);
    node->OnSetPlayState(RadirEngine::PlayState::Playing);
    EXPECT_EQ(node->m_Ptr, reinterpret_cast<void*>(0x30));
}
} // namespace PlayableScriptCases
