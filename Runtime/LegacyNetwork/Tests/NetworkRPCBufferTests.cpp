/*
 * Checks how a server relays, buffers, replays and removes RPCs, and how instantiate and destroy
 * messages are accepted or refused. Most calls are written by hand into a bit stream and sent
 * through a peer, so they take the real path to the receiving manager. A script on the receiving
 * view writes what it hears to a log shared by the tests, and update loops wait for that log or
 * for the buffer to change. Several steps act on whichever manager sits in the global manager
 * slot, so the acting one is put there first.
 */
#include "Runtime/LegacyNetwork/StatePacker.h"
#include "Runtime/LegacyNetwork/Tests/NetworkViewTestSupport.h"
#include "Runtime/LegacyNetwork/Tests/RPCTestScripts.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"

using LegacyNetworkTests::RPCLog;
using transport::BitStream;

namespace
{
const GUID kPrefabAsset {{1, 2, 3, 4}};

// A server with a view, two clients and a copy of the view with a script on the second client.
class RPCBufferTest : public NetworkViewTest
{
protected:
    void StartGame()
    {
        m_Server = &StartServer();
        // The order of connecting matters: a later test expects this client to be player 1.
        m_First = &ConnectClient(*m_Server);
        m_Second = &ConnectClient(*m_Server);
        MakeView(*m_Server, kServerViewID);
        // The server and the second client hold a view under the same id, and only the client's
        // has the script. A "second" entry in the log therefore means that the call was relayed to
        // it.
        AddScript(MakeView(*m_Second, kServerViewID), "RPCSecond");
        for (NetworkManager* manager : m_All)
            manager->RegisterRPCName("Ping", &NetworkView::ReceiveRPC);
        RPCLog().clear();
    }

    // "Ping" with the value from the first client, in the given mode (3: with a clear target bit).
    void Ping(uint32_t mode, int32_t value)
    {
        // The receiver reads the fields in this order: view id, three mode bits, a target bit if
        // there is one, then the value.
        BitStream call;
        kServerViewID.Write(call);
        call.WriteValueBits(mode, 3);
        // The target bit depends on the low two mode bits only, so a buffered mode 7 would carry
        // it as well as 3.
        if ((mode & 3) == 3)
            call.Write0();
        call.WriteInt32(static_cast<uint32_t>(value));
        // A failing ASSERT leaves this helper only; the calling test runs on.
        ASSERT_TRUE(m_First->GetPeer().RPC("Ping", &call, transport::kHighPriority, transport::kReliableOrdered, 0,
            m_First->GetServerAddress(), false, nullptr));
    }

    // Compares whole entries, so "second 10" is not taken for "second 101".
    bool Heard(const std::string& entry) const
    {
        return std::find(RPCLog().begin(), RPCLog().end(), entry) != RPCLog().end();
    }

    NetworkManager* m_Server = nullptr;
    NetworkManager* m_First = nullptr;
    NetworkManager* m_Second = nullptr;
};

// Writes the arguments of a network instantiation in the order the receiver takes them: group, the
// four words of the asset id, component index, position, rotation, then the number of view ids and
// the ids.
BitStream InstantiateCall(int32_t group, uint8_t componentIndex, const std::vector<NetworkViewID>& ids)
{
    BitStream stream;
    StatePacker packer(stream, false);
    packer.Serialize(group);
    // A copy, because the packer is given each word by reference and the constant must not be
    // handed out for change.
    GUID asset = kPrefabAsset;
    for (uint32_t& word : asset.data)
        packer.Serialize(word);
    char index = static_cast<char>(componentIndex);
    packer.Serialize(index);
    Vector3f position(1.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::identity;
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    int32_t count = static_cast<int32_t>(ids.size());
    packer.Serialize(count);
    for (NetworkViewID id : ids)
        packer.Serialize(id);
    return stream;
}
} // namespace

TEST_F(RPCBufferTest, TheModeDecidesRelayAndBuffering)
{
    StartGame();
    // Bit 4 asks for buffering and the low two bits choose who hears the call. So 5 = 4 + 1 is
    // relayed and buffered, 4 is buffered only, 1 is relayed only, and 0 and 3 are neither here.
    const struct
    {
        uint32_t mode;
        bool relayed;
        bool buffered;
    } cases[] = {{0, false, false}, {3, false, false}, {5, true, true}, {4, false, true}, {1, true, false}};
    for (const auto& c : cases)
    {
        // The buffer keeps growing over the cases, so each is measured against its own start: mode
        // 5 takes it from 0 to 1 and mode 4 from 1 to 2. The markers use mode 1 and add nothing.
        const size_t before = m_Server->GetRPCBuffer().size();
        const int32_t value = static_cast<int32_t>(c.mode);
        Ping(c.mode, value);
        // A relayed call that follows, as a marker: ordered, so what is missing by then never came.
        Ping(1, 100 + value);
        ASSERT_TRUE(UpdateUntil({m_Server, m_Second}, [&] { return Heard("second " + std::to_string(100 + value)); }))
            << c.mode;
        EXPECT_EQ(Heard("second " + std::to_string(value)), c.relayed) << c.mode;
        EXPECT_EQ(m_Server->GetRPCBuffer().size(), before + (c.buffered ? 1 : 0)) << c.mode;
    }
}

TEST_F(RPCBufferTest, ANewPlayerGetsTheWholeBufferAndClientsRemoveOnlyTheirOwnCalls)
{
    StartGame();
    Ping(4, 1);
    Ping(5, 2);
    // Calls are reliable and ordered, so once the second one is heard the first, which is not
    // relayed, has reached the server too.
    ASSERT_TRUE(UpdateUntil({m_Server, m_Second}, [&] { return Heard("second 2"); }));
    ASSERT_EQ(m_Server->GetRPCBuffer().size(), 2u);
    // The newcomer hears nothing of its groups: the buffer is sent whatever they are.
    NetworkManager& late = MakeClient();
    // The view and the RPC name have to be in place before connecting, because the buffered calls
    // arrive as part of joining.
    AddScript(MakeView(late, kServerViewID), "RPCSecond");
    late.RegisterRPCName("Ping", &NetworkView::ReceiveRPC);
    // Clears what the second client heard, since the newcomer's script writes the same "second"
    // prefix.
    RPCLog().clear();
    Connect(late, *m_Server);
    ASSERT_TRUE(UpdateUntil({m_Server, &late}, [&] { return RPCLog().size() == 2; }));
    EXPECT_EQ(RPCLog(), (std::vector<std::string> {"second 1", "second 2"}));

    // The second client buffers one call of its own; the first asks to remove everybody's.
    BitStream call;
    kServerViewID.Write(call);
    call.WriteValueBits(4, 3);
    call.WriteInt32(9);
    ASSERT_TRUE(m_Second->GetPeer().RPC("Ping", &call, transport::kHighPriority, transport::kReliableOrdered, 0,
        m_Second->GetServerAddress(), false, nullptr));
    ASSERT_TRUE(UpdateUntil({m_Server}, [&] { return m_Server->GetRPCBuffer().size() == 3; }));
    SetGameManager(kNetworkManagerSlot, m_First);
    // No particular player, no particular view and every group bit: as wide as a request can be.
    // Coming from a client, it still removes only that client's two calls, so 3 entries become 1.
    m_First->RemoveRPCs(-1, NetworkViewID::Unassigned(), 0xFFFFFFFFu);
    EXPECT_TRUE(Logged("Sent remove RPCs player command to server"));
    ASSERT_TRUE(UpdateUntil({m_Server}, [&] { return Logged("RPC function were removed with RemoveRPC"); }));
    ASSERT_EQ(m_Server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(m_Server->GetRPCBuffer().front().senderPlayer, m_Second->GetPlayerID());

    SetGameManager(kNetworkManagerSlot, m_Server);
    // An empty group mask matches no call, so the buffer stays as it is. With all bits set, the
    // server may clear the calls of any player.
    m_Server->RemoveRPCs(-1, NetworkViewID::Unassigned(), 0);
    EXPECT_EQ(m_Server->GetRPCBuffer().size(), 1u);
    m_Server->RemoveRPCs(-1, NetworkViewID::Unassigned(), 0xFFFFFFFFu);
    EXPECT_TRUE(m_Server->GetRPCBuffer().empty());
}

TEST_F(RPCBufferTest, TheBufferRefusesCallsBeyondItsCap)
{
    NetworkManager& server = StartServer();
    SetGameManager(kNetworkManagerSlot, &server);
    server.SetDebugLevel(0);
    BitStream call;
    call.WriteInt32(1);
    // Runs once more than the cap, so exactly the last call is refused.
    for (size_t i = 0; i <= NetworkManager::kMaxBufferedRPCs; ++i)
        server.AddRPCToBuffer("Ping", 1, kServerViewID, 0, call);
    EXPECT_EQ(server.GetRPCBuffer().size(), NetworkManager::kMaxBufferedRPCs);
    EXPECT_TRUE(Logged("The RPC buffer is full"));
}

TEST_F(RPCBufferTest, InstantiationGivesTheViewsOfThePrefabTheirIdsDepthFirst)
{
    NetworkManager& manager = MakeManager();
    SetGameManager(kNetworkManagerSlot, &manager);
    // A chain of three views receives two ids. Depth first, the root takes 60 and its child 61,
    // and the grandchild stays unassigned. The mismatch is logged, yet the clone is still made and
    // returned.
    Radir::GameObject* prefab = CreateGameObject("Prefab", "Transform", "NetworkView", nullptr);
    Radir::GameObject* child = CreateGameObject("Child", "Transform", "NetworkView", nullptr);
    Radir::GameObject* grandchild = CreateGameObject("Grandchild", "Transform", "NetworkView", nullptr);
    child->GetTransform()->SetParent(prefab->GetTransform());
    grandchild->GetTransform()->SetParent(child->GetTransform());
    manager.SetAssetToPrefab({{kPrefabAsset, PPtr<Radir::GameObject>(prefab)}});

    // Component index 255 yields the game object itself, which is why the result is cast to one
    // below.
    BitStream stream
        = InstantiateCall(0, 255, {NetworkViewID::FromAllocatedID(60), NetworkViewID::FromAllocatedID(61)});
    Object* clone = manager.InstantiateFromRPC(stream, transport::NetworkAddress::Unassigned(), 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(Logged("Network.Instantiate received non-matching number of view id's as contained in prefab"));
    auto* root = static_cast<Radir::GameObject*>(clone);
    EXPECT_STREQ(root->GetName(), "Prefab(Clone)");
    Transform* cloneChild = &root->GetTransform()->GetChild(0);
    auto viewOf = [](Transform* transform)
    { return static_cast<NetworkView*>(transform->GetGameObject().GetComponentByClass(NetworkView::kClassID)); };
    EXPECT_EQ(viewOf(root->GetTransform())->GetViewID(), NetworkViewID::FromAllocatedID(60));
    EXPECT_EQ(viewOf(cloneChild)->GetViewID(), NetworkViewID::FromAllocatedID(61));
    EXPECT_TRUE(viewOf(&cloneChild->GetChild(0))->GetViewID().IsUnassigned());

    LogEntries().clear();
    // The prefab has only a Transform and a NetworkView, so index 5 names no component and the
    // result is null.
    BitStream outOfBounds = InstantiateCall(0, 5, {});
    EXPECT_EQ(manager.InstantiateFromRPC(outOfBounds, transport::NetworkAddress::Unassigned(), 0), nullptr);
    EXPECT_TRUE(Logged("Network.Instantiate component index is out of bounds."));
    DestroyObjectWithChecks(root, true);
    DestroyObjectWithChecks(prefab, true);
}

TEST_F(RPCBufferTest, AServerInstantiatesAndBuffersOnlyWithTheSendersOwnIds)
{
    StartGame();
    Radir::GameObject* prefab = CreateGameObject("Prefab", "Transform", "NetworkView", nullptr);
    m_Server->SetAssetToPrefab({{kPrefabAsset, PPtr<Radir::GameObject>(prefab)}});
    // The first client owns batches 1 and 2 (50-149); 7 is the server's.
    for (const NetworkViewID id : {NetworkViewID::FromAllocatedID(7), NetworkViewID::FromAllocatedID(60)})
    {
        BitStream call = InstantiateCall(0, 255, {id});
        ASSERT_TRUE(m_First->GetPeer().RPC("__RPCNetworkInstantiate", &call, transport::kHighPriority,
            transport::kReliableOrdered, 0, m_First->GetServerAddress(), false, nullptr));
    }
    ASSERT_TRUE(UpdateUntil({m_Server}, [&] { return m_Server->GetRPCBuffer().size() == 1; }));
    EXPECT_TRUE(Logged("refused: its view ids are not that player's"));
    SetGameManager(kNetworkManagerSlot, m_Server);
    NetworkView* made = m_Server->ViewIDToNetworkView(NetworkViewID::FromAllocatedID(60));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m_Server->GetRPCBuffer().front().name, "__RPCNetworkInstantiate");
    EXPECT_EQ(m_Server->GetRPCBuffer().front().senderPlayer, 1);
    // The view the server owns under 7 is still the only one.
    EXPECT_EQ(m_Server->GetAllViews().size(), 2u);
    DestroyObjectWithChecks(made->GetGameObjectPtr(), true);
    DestroyObjectWithChecks(prefab, true);
}

TEST_F(RPCBufferTest, DestructionsComeOnlyFromTheViewsOwnerOrTheServer)
{
    StartGame();
    BitStream call;
    kServerViewID.Write(call);
    ASSERT_TRUE(m_First->GetPeer().RPC("__RPCNetworkDestroy", &call, transport::kHighPriority,
        transport::kReliableOrdered, 0, m_First->GetServerAddress(), false, nullptr));
    // The message is logged for a request that is then refused, so it shows only that the request
    // arrived.
    ASSERT_TRUE(UpdateUntil({m_Server}, [&] { return Logged("Network destroying view ID 'AllocatedID: 7'"); }));
    // Moves the clock on and runs the delayed calls, so a destruction that had been scheduled
    // would have taken place before the view is looked up.
    AdvanceClock(1.0);
    GetDelayedCallManager()->Update(kRunDynamicFrameRate);
    SetGameManager(kNetworkManagerSlot, m_Server);
    EXPECT_NE(m_Server->ViewIDToNetworkView(kServerViewID), nullptr);
    EXPECT_TRUE(Logged("the sender may not destroy it"));

    // From the server, a client destroys its copy.
    SetGameManager(kNetworkManagerSlot, m_Server);
    ASSERT_TRUE(m_Server->GetPeer().RPC("__RPCNetworkDestroy", &call, transport::kHighPriority,
        transport::kReliableOrdered, 0, m_Server->GetPlayerAddress(m_Second->GetPlayerID()), false, nullptr));
    ASSERT_TRUE(UpdateUntil({m_Second}, [&] { return Logged("Network destroying view ID 'AllocatedID: 7'"); }));
    EXPECT_EQ(Count("the sender may not destroy it"), 1u);
}
