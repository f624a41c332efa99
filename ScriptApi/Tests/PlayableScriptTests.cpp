#include "ScriptApi/Rendering/Playable.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Platform/ScriptingRuntime/Objects.h"

#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace PlayableScriptCases
{
using RadirEngine::Playable;
using ScriptApiTests::CatchManaged;

// Doubles of the director's natives: what the managed side asks of them.
std::vector<int32_t> gConnectedPorts;
bool ConnectDouble(Playable*, Playable*, int32_t sourcePort, int32_t targetPort)
{
    gConnectedPorts = {sourcePort, targetPort};
    return true;
}
managed::ArrayOf<Playable*>* NoInputs(Playable*)
{
    return managed::ArrayOf<Playable*>::New(0);
}
void AddNothing(Playable*, managed::Object*) { }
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
        auto* playable = ScriptApiTests::Unbound<Playable>();
        playable->m_Ptr = reinterpret_cast<void*>(native);
        playable->m_UniqueId = int32_t(native);
        return playable;
    }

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

    Playable* released = Node(0);
    Playable* alsoReleased = Node(0);
    EXPECT_TRUE(Playable::op_Equality(released, alsoReleased));
    EXPECT_TRUE(Playable::op_Equality(released, nullptr));
    EXPECT_FALSE(Playable::op_Implicit(released));
    EXPECT_FALSE(Playable::IsAlive(released));

    Playable* live = Node(0x1000);
    Playable* sameNative = Node(0x1000);
    sameNative->m_UniqueId = 99;
    EXPECT_TRUE(Playable::op_Equality(live, sameNative)) << "the native ids decide, not the managed ones";
    EXPECT_TRUE(Playable::op_Inequality(live, released));
    EXPECT_TRUE(live->Equals(sameNative));
    EXPECT_FALSE(live->Equals(managed::String::NewFromUTF8("node")));
    EXPECT_EQ(CatchManaged([] { Playable::IsAlive(nullptr); }).className, "System.NullReferenceException");
}

TEST_F(PlayableScripts, ConnectWithoutPortsSkipsTheIndexTestsAndIndexesAreChecked)
{
    Playable* source = Node(0x10);
    Playable* target = Node(0x20);
    EXPECT_TRUE(Playable::Connect(source, target));
    EXPECT_EQ(gConnectedPorts, (std::vector<int32_t> {-1, -1}));

    EXPECT_EQ(CatchManaged([&] { target->SetInputWeight(-1, 0.5f); }).className, "System.IndexOutOfRangeException");
    EXPECT_EQ(CatchManaged([&] { target->GetInputWeight(0); }).className, "System.IndexOutOfRangeException")
        << "no inputs yet";
    EXPECT_EQ(CatchManaged([&] { Playable::Connect(Node(0), target); }).className, "System.NullReferenceException");
    EXPECT_EQ(CatchManaged([&] { Playable::Connect(source, nullptr); }).className, "System.NullReferenceException");

    auto* list = managed::List<Playable*>::New();
    list->Add(source);
    target->GetInputList(list);
    EXPECT_EQ(list->get_Count(), 0) << "emptied even when the native side adds nothing";
}
} // namespace PlayableScriptCases
