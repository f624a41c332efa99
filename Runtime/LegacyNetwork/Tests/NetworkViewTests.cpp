#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/StatePacker.h"
#include "Runtime/LegacyNetwork/Tests/NetworkViewTestSupport.h"
#include "Runtime/LegacyNetwork/Tests/RPCTestScripts.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"

#include <map>

using LegacyNetworkTests::RPCLog;
using transport::BitStream;

namespace
{
const char* kInitialSent = "Sending generic initial state update";
const char* kUpdateSent = "Sending generic state update";

class NetworkViewStateTest : public NetworkViewTest
{
protected:
    static void Send(ViewObject& object)
    {
        SetGameManager(kNetworkManagerSlot, object.manager);
        object.view->SendStateToAllButOwner();
    }

    // Frames of the receiver until it has applied `count` states in all.
    bool ReceiveStates(NetworkManager& receiver, size_t count)
    {
        return UpdateUntil({&receiver}, [&] { return Count("Received state update for view ID") >= count; });
    }
};
} // namespace

TEST_F(NetworkViewStateTest, AFreshViewObservesItsTransformAfterReset)
{
    NetworkManager& manager = MakeManager();
    SetGameManager(kNetworkManagerSlot, &manager);
    Radir::GameObject* object = CreateGameObject("Fresh", "Transform", "NetworkView", nullptr);
    auto* view = static_cast<NetworkView*>(object->GetComponentByClass(NetworkView::kClassID));
    EXPECT_TRUE(view->GetViewID().IsUnassigned());
    EXPECT_EQ(view->GetStateSynchronization(), NetworkView::kReliableDeltaCompressed);
    EXPECT_EQ(view->GetGroup(), 0);
    EXPECT_EQ(view->GetObserved(), object->GetTransform());
    view->SetObserved(nullptr);
    view->Reset();
    EXPECT_EQ(view->GetObserved(), object->GetTransform());
    // Awake and enabled: on the manager's lists.
    EXPECT_EQ(manager.GetAllViews().size(), 1u);
    EXPECT_EQ(manager.GetSynchronizedViews().size(), 1u);
    DestroyObjectWithChecks(object, true);
    EXPECT_TRUE(manager.GetAllViews().empty());
    EXPECT_TRUE(manager.GetSynchronizedViews().empty());
}

TEST_F(NetworkViewStateTest, LookupsSearchBothListsAndTheModeChoosesTheList)
{
    NetworkManager& manager = MakeManager();
    ViewObject& synced = MakeView(manager, NetworkViewID::FromAllocatedID(3));
    ViewObject& off = MakeView(manager, NetworkViewID::FromSceneID(4), NetworkView::kSyncOff);
    EXPECT_EQ(manager.GetSynchronizedViews().size(), 1u);
    EXPECT_EQ(manager.GetNonSynchronizedViews().size(), 1u);
    EXPECT_EQ(manager.ViewIDToNetworkView(NetworkViewID::FromAllocatedID(3)), synced.view);
    EXPECT_EQ(manager.ViewIDToNetworkView(NetworkViewID::FromSceneID(4)), off.view);
    // Same number, other type: a different id.
    EXPECT_EQ(manager.ViewIDToNetworkView(NetworkViewID::FromSceneID(3)), nullptr);
    EXPECT_TRUE(Logged("View ID SceneID: 3 Level Prefix: 0 not found during lookup. Strange behaviour may occur"));

    off.view->SetStateSynchronization(NetworkView::kUnreliable);
    EXPECT_EQ(manager.GetSynchronizedViews().size(), 2u);
    EXPECT_TRUE(manager.GetNonSynchronizedViews().empty());
    off.view->SetEnabled(false);
    EXPECT_EQ(manager.GetSynchronizedViews().size(), 1u);
    EXPECT_EQ(manager.GetAllViews().size(), 2u);
}

TEST_F(NetworkViewStateTest, ScopeAndInitialStateBitsPerSlot)
{
    NetworkManager& manager = MakeManager();
    manager.SetDebugLevel(1);
    NetworkView& view = *MakeView(manager, kServerViewID).view;
    view.SetInitialStateSent(10, false);
    EXPECT_FALSE(view.WasInitialStateSent(10));
    EXPECT_TRUE(view.IsPlayerInScope(5));
    view.SetPlayerScope(5, false);
    EXPECT_FALSE(view.IsPlayerInScope(5));
    view.SetPlayerScope(9, true);
    EXPECT_TRUE(Logged("New scope index 9 is now in scope for AllocatedID: 7"));
    EXPECT_TRUE(view.IsPlayerInScope(9));
    view.SetPlayerScope(0, false);
    EXPECT_EQ(manager.AcquirePlayerSlot(), 0);
    EXPECT_TRUE(view.IsPlayerInScope(0));
}

TEST_F(NetworkViewStateTest, APlayerOnAReusedSlotGetsTheInitialStateAgain)
{
    NetworkManager& server = StartServer();
    NetworkManager& first = ConnectClient(server);
    ViewObject& sent = MakeView(server, kServerViewID);
    Send(sent);
    EXPECT_EQ(Count(kInitialSent), 1u);
    SetGameManager(kNetworkManagerSlot, &first);
    first.Disconnect(0, true);
    ASSERT_TRUE(UpdateUntil({&server}, [&] { return server.GetConnectionCount() == 0; }));
    m_All = {&server};
    ConnectClient(server);
    ASSERT_EQ(server.GetPlayerList()[0].slotIndex, 0);
    Send(sent);
    EXPECT_EQ(Count(kInitialSent), 2u);
    EXPECT_EQ(Count(kUpdateSent), 0u);
}

TEST_F(NetworkViewStateTest, ADisconnectForgetsWhatEachViewSentAndWhoOwnsIt)
{
    NetworkManager& server = StartServer();
    ConnectClient(server);
    ViewObject& sent = MakeView(server, kServerViewID);
    Send(sent);
    ASSERT_TRUE(sent.view->WasInitialStateSent(0));
    ASSERT_NE(sent.view->GetOwnerAddress().binaryAddress, 0u);
    SetGameManager(kNetworkManagerSlot, &server);
    server.Disconnect(0, true);
    EXPECT_FALSE(sent.view->WasInitialStateSent(0));
    EXPECT_EQ(sent.view->GetOwnerAddress().binaryAddress, 0u);
}

TEST_F(NetworkViewStateTest, DeltaSendsGiveANewPlayerTheInitialStateThenOnlyChangesBeyondTolerance)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ViewObject& sent = MakeView(server, kServerViewID);
    ViewObject& received = MakeView(client, kServerViewID);
    EXPECT_EQ(sent.view->GetOwnerAddress(), server.GetOwnAddress());
    EXPECT_EQ(received.view->GetOwnerAddress().binaryAddress, 0u);
    sent.transform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));

    Send(sent);
    Send(sent);
    EXPECT_EQ(Count(kInitialSent), 1u);
    EXPECT_EQ(Count(kUpdateSent), 0u);
    ASSERT_TRUE(ReceiveStates(client, 1));
    EXPECT_TRUE(received.view->HasReceivedInitialState());
    EXPECT_EQ(received.transform->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));

    sent.transform->SetLocalPosition(Vector3f(1.0f + 5e-6f, 2.0f, 3.0f));
    Send(sent);
    EXPECT_EQ(Count(kUpdateSent), 0u);
    sent.transform->SetLocalPosition(Vector3f(1.0f + 2e-5f, 2.0f, 3.0f));
    Send(sent);
    EXPECT_EQ(Count(kUpdateSent), 1u);
    ASSERT_TRUE(ReceiveStates(client, 2));
    EXPECT_EQ(received.transform->GetLocalPosition().x, 1.0f + 2e-5f);
    // Reliable ordered: had the small move gone out it would have arrived first.
    EXPECT_EQ(Count("Received state update for view ID"), 2u);
    EXPECT_EQ(sent.view->GetUpdateReliability(), transport::kReliableOrdered);
}

TEST_F(NetworkViewStateTest, UnreliableModeSendsEveryUpdateSequenced)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ViewObject& sent = MakeView(server, kServerViewID, NetworkView::kUnreliable);
    ViewObject& received = MakeView(client, kServerViewID, NetworkView::kUnreliable);
    sent.transform->SetLocalPosition(Vector3f(4.0f, 0.0f, 0.0f));
    Send(sent);
    ASSERT_TRUE(ReceiveStates(client, 1));
    Send(sent);
    Send(sent);
    EXPECT_EQ(Count(kUpdateSent), 2u);
    EXPECT_EQ(sent.view->GetUpdateReliability(), transport::kUnreliableSequenced);
    EXPECT_TRUE(sent.view->GetLastSentState().empty());
    // Loopback does not lose datagrams in practice; one of the two is enough either way.
    ASSERT_TRUE(ReceiveStates(client, 2));
    EXPECT_EQ(received.transform->GetLocalPosition().x, 4.0f);
}

TEST_F(NetworkViewStateTest, AnUpdateBeforeAnyInitialStateIsDroppedInDeltaModeOnly)
{
    NetworkManager& manager = MakeManager();
    ViewObject& source = MakeView(manager, kServerViewID);
    source.transform->SetLocalPosition(Vector3f(0.0f, 9.0f, 0.0f));
    const struct
    {
        int32_t mode;
        bool applied;
    } cases[] = {{NetworkView::kReliableDeltaCompressed, false}, {NetworkView::kUnreliable, true}};
    for (const auto& c : cases)
    {
        LogEntries().clear();
        ViewObject& target = MakeView(manager, kServerViewID, c.mode);
        source.view->SetStateSynchronization(c.mode);
        const bool delta = c.mode == NetworkView::kReliableDeltaCompressed;
        std::vector<uint8_t> record;
        BitStream stream;
        ASSERT_TRUE(source.view->PackState(stream, delta ? &record : nullptr, nullptr, 0, kStateUpdate));
        // The manager reads the header: timestamp marker, time, id, view id.
        stream.SetReadOffset(8 + 64 + 8);
        NetworkViewID id;
        ASSERT_TRUE(id.Read(stream));
        target.view->UnpackState(stream, NetworkMessageInfo {}, kStateUpdate);
        EXPECT_EQ(target.transform->GetLocalPosition().y, c.applied ? 9.0f : 0.0f) << c.mode;
        EXPECT_EQ(Logged("Received state update for view ID AllocatedID: 7 but no initial state has ever been sent. "
                         "Ignoring message.\n"),
            !c.applied)
            << c.mode;
    }
}

TEST_F(NetworkViewStateTest, AServerTakesStatesOnlyFromTheViewsOwner)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ViewObject& owned = MakeView(server, kServerViewID);
    ViewObject& forged = MakeView(client, kServerViewID);
    forged.transform->SetLocalPosition(Vector3f(5.0f, 5.0f, 5.0f));
    SetGameManager(kNetworkManagerSlot, &client);
    BitStream stream;
    std::vector<uint8_t> record;
    forged.view->PackState(stream, &record, nullptr, 0, kStateInitial);
    ASSERT_TRUE(client.GetPeer().Send(
        stream, transport::kHighPriority, transport::kReliableOrdered, 0, client.GetServerAddress(), false));
    ASSERT_TRUE(UpdateUntil({&server}, [&] { return Logged("which does not own it. Packet was ignored."); }));
    EXPECT_EQ(owned.transform->GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(owned.view->HasReceivedInitialState());
}

TEST_F(NetworkViewStateTest, ATargetedRPCIsRelayedByTheServerAndRunOnlyOnItsTarget)
{
    NetworkManager& server = StartServer();
    NetworkManager& sender = ConnectClient(server);
    NetworkManager& target = ConnectClient(server);
    ASSERT_EQ(target.GetPlayerID(), 2);
    ViewObject& onServer = MakeView(server, kServerViewID);
    ViewObject& onTarget = MakeView(target, kServerViewID);
    AddScript(onServer, "RPCSecond");
    AddScript(onTarget, "RPCSecond");
    for (NetworkManager* manager : {&server, &sender, &target})
        manager->RegisterRPCName("Ping", &NetworkView::ReceiveRPC);
    RPCLog().clear();

    BitStream call;
    kServerViewID.Write(call);
    call.WriteValueBits(3, 3);
    call.Write1();
    call.WriteInt32(2);
    call.WriteInt32(7);
    ASSERT_TRUE(sender.GetPeer().RPC("Ping", &call, transport::kHighPriority, transport::kReliableOrdered, 0,
        sender.GetServerAddress(), false, nullptr));
    ASSERT_TRUE(UpdateUntil({&server}, [&] { return Logged("Relay RPC to specifc target - player ID 2"); }));
    EXPECT_TRUE(RPCLog().empty());
    ASSERT_TRUE(UpdateUntil({&target}, [&] { return !RPCLog().empty(); }));
    EXPECT_EQ(RPCLog(), (std::vector<std::string> {"second 7"}));
    EXPECT_EQ(Count("Relay RPC to specifc target"), 1u);
}

TEST_F(NetworkViewStateTest, AnRPCFromAnUnknownSenderIsIgnoredWithTheGroupMessage)
{
    NetworkManager& manager = MakeManager();
    manager.SetDebugLevel(1);
    ViewObject& object = MakeView(manager, kServerViewID);
    AddScript(object, "RPCSecond");
    RPCLog().clear();
    BitStream call;
    kServerViewID.Write(call);
    call.WriteValueBits(0, 3);
    call.WriteInt32(7);
    transport::RPCParameters parameters {call.GetData(), call.GetNumberOfBitsUsed(),
        transport::NetworkAddress::FromHostOrder(0x7F000001, 999), 0, "Ping", nullptr};
    NetworkView::ReceiveRPC(&parameters);
    EXPECT_TRUE(Logged("RPC Ping is ignored since the group of the network view is disabled."));
    EXPECT_TRUE(RPCLog().empty());
}

namespace
{
// Stands for the physics module: keeps each body's state as its body-state slots hand it over.
class BodyStatePhysics : public IPhysics
{
public:
    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override
    {
        states[&body] = state;
        ++sets;
    }
    void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) override { state = states[&body]; }
    Vector3f GetGravity() const override { return Vector3f(0.0f, -9.81f, 0.0f); }
    void* CreateCollisionMesh(Mesh&, bool, const Matrix4x4f&, int) override { return nullptr; }
    void ReleaseTriangleMesh(void*) override { }
    void ReleaseConvexMesh(void*) override { }
    void* CreateMeshFromStream(bool, const uint8_t*, size_t) override { return nullptr; }

    std::map<Rigidbody*, RigidbodyState> states;
    int sets = 0;
};

class RigidbodyViewTest : public NetworkViewStateTest
{
protected:
    void SetUp() override
    {
        NetworkViewStateTest::SetUp();
        m_Previous = GetIPhysics();
        SetIPhysics(&m_Physics);
    }
    void TearDown() override
    {
        NetworkViewStateTest::TearDown();
        SetIPhysics(m_Previous);
    }

    Rigidbody& ObserveBody(ViewObject& object)
    {
        CoreString error;
        auto* body = static_cast<Rigidbody*>(AddComponentByName(*object.object, "Rigidbody", &error));
        EXPECT_NE(body, nullptr) << error.c_str();
        object.view->SetObserved(body);
        return *body;
    }

    BodyStatePhysics m_Physics;
    IPhysics* m_Previous = nullptr;
};
} // namespace

TEST_F(RigidbodyViewTest, ABodysPoseAndVelocitiesTravelThroughThePhysicsModule)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ViewObject& sent = MakeView(server, kServerViewID);
    ViewObject& received = MakeView(client, kServerViewID);
    Rigidbody& sentBody = ObserveBody(sent);
    Rigidbody& receivedBody = ObserveBody(received);
    const Quaternionf turned(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    m_Physics.states[&sentBody]
        = {Vector3f(1.0f, 2.0f, 3.0f), turned, Vector3f(0.0f, 0.0f, 5.0f), Vector3f(0.0f, 1.0f, 0.0f)};

    Send(sent);
    ASSERT_TRUE(ReceiveStates(client, 1));
    const RigidbodyState& got = m_Physics.states[&receivedBody];
    EXPECT_EQ(got.position, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(got.rotation.y, turned.y);
    EXPECT_EQ(got.velocity, Vector3f(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(got.angularVelocity, Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m_Physics.sets, 1);
    // The transform is not what a body view sends.
    EXPECT_EQ(received.transform->GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));

    m_Physics.states[&sentBody].velocity.z += 5e-6f;
    Send(sent);
    EXPECT_EQ(Count(kUpdateSent), 0u);
    m_Physics.states[&sentBody].angularVelocity.y += 2e-5f;
    Send(sent);
    EXPECT_EQ(Count(kUpdateSent), 1u);
    ASSERT_TRUE(ReceiveStates(client, 2));
    EXPECT_EQ(m_Physics.states[&receivedBody].angularVelocity.y, 1.0f + 2e-5f);
    // Unsent values keep what the receiver had.
    EXPECT_EQ(m_Physics.states[&receivedBody].velocity.z, 5.0f);

    // Without the module a body view has nothing to send.
    SetIPhysics(nullptr);
    m_Physics.states[&sentBody].position.x = 9.0f;
    Send(sent);
    EXPECT_EQ(Count(kUpdateSent), 1u);
}
