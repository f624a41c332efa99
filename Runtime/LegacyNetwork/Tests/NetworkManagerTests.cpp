/*
 * Runs real NetworkManager instances against each other over loopback and checks joining, player
 * bookkeeping, state-send timing, disconnecting and logging. A typical test starts a server, joins
 * clients through the fixture, then pumps the managers with UpdateUntil until a condition on their
 * state or on the log holds. Messages to scripts from all managers land in one list, Heard(), and
 * log lines in LogEntries(), so a test that wants only later events clears them midway. Where a
 * test acts on a manager directly instead of through the update helpers, it may first have to put
 * that manager in the network manager slot.
 */
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <algorithm>
#include <cstdio>

using transport::NetworkAddress;

namespace
{
const char* kLoopback = "127.0.0.1";

// Fixture whose helpers build a running server with any number of joined clients. Tests wait on
// m_All when every peer made by ConnectClient has to make progress, and on an explicit list when
// some must stay idle.
class NetworkManagerTest : public NetworkTest
{
protected:
    // Port 0 asks for a free port, so callers learn the real one from GetOwnPort. The check is an
    // EXPECT because a gtest ASSERT returns without a value and cannot be used in a function that
    // returns a reference.
    NetworkManager& StartServer()
    {
        NetworkManager& server = MakeManager();
        EXPECT_TRUE(server.InitializeServer(8, 0, kLoopback));
        return server;
    }

    // Returns as soon as the client counts itself as connected. That alone does not promise that
    // the server's list has been looked at, so tests wait on the server's GetConnectionCount
    // before they read its players.
    NetworkManager& ConnectClient(NetworkManager& server)
    {
        NetworkManager& client = MakeManager();
        // Zero only means that the attempt was started; the connection itself is made during the
        // updates below.
        EXPECT_EQ(client.Connect(kLoopback, server.GetOwnPort(), ""), 0);
        // Earlier clients stay in the list and so keep being pumped while a later one joins. The
        // server is added on each call: after two clients the list reads server, first, server,
        // second.
        m_All.push_back(&server);
        m_All.push_back(&client);
        EXPECT_TRUE(UpdateUntil(m_All, [&] { return client.IsClient(); }));
        return client;
    }

    // Keeps the order of the manager's list, so comparing the result checks the order of players
    // as well as who is present.
    std::vector<int32_t> PlayerIndices(const NetworkManager& manager) const
    {
        std::vector<int32_t> indices;
        for (const NetworkPlayerRecord& record : manager.GetPlayerList())
            indices.push_back(record.playerIndex);
        return indices;
    }

    // Filled by ConnectClient. The pointers do not own the managers that MakeManager returned.
    std::vector<NetworkManager*> m_All;
};
} // namespace

// Joins one client and checks what both ends then know of each other: index, send groups, view id
// batches, addresses and the messages to scripts.
TEST_F(NetworkManagerTest, TheFirstClientGetsIndexOneAndTwoBatches)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return server.GetConnectionCount() == 1; }));

    EXPECT_EQ(client.GetPlayerID(), 1);
    EXPECT_EQ(client.GetSendGroups(), 0xFFFFFFFFu);
    EXPECT_EQ(client.GetViewIDAllocator().GetReceivedBatches(), (std::vector<uint32_t> {1, 2}));
    // A batch holds 50 ids, so batches 1 and 2 cover 50 to 149. The ids probe the edges: 50 is the
    // first, 149 the last, and 150 belongs to batch 3, which this client was not given, so it
    // answers 0, the server's index.
    EXPECT_EQ(client.GetViewIDAllocator().OwnerOfViewID(NetworkViewID::FromAllocatedID(50)), 1);
    EXPECT_EQ(client.GetViewIDAllocator().OwnerOfViewID(NetworkViewID::FromAllocatedID(150)), 0);
    EXPECT_EQ(server.GetViewIDAllocator().OwnerOfViewID(NetworkViewID::FromAllocatedID(149)), 1);
    // Each side lists the other and not itself: the client holds player 0, the server, and the
    // server holds player 1.
    EXPECT_EQ(PlayerIndices(client), (std::vector<int32_t> {0}));
    EXPECT_EQ(PlayerIndices(server), (std::vector<int32_t> {1}));
    EXPECT_EQ(server.GetPlayerList()[0].guidText, client.GetLocalGUIDText());
    EXPECT_EQ(server.GetPlayerIPText(1), "127.0.0.1");
    EXPECT_EQ(server.GetPlayerPort(1), client.GetOwnPort());
    // No player 7 exists; the answer is the text "0", not an empty string.
    EXPECT_EQ(server.GetPlayerGUIDText(7), "0");
    EXPECT_EQ(client.GetServerAddress().port, server.GetOwnPort());

    // Both managers report into the same list, so this also fixes the order: the server announces
    // the player before the client announces its connection.
    const std::vector<HeardNetworkMessage> expected = {{"OnPlayerConnected", 1}, {"OnConnectedToServer", 0}};
    EXPECT_EQ(Heard(), expected);
}

// Separates three things that are easily confused: a player's index, its position in the list and
// its slot. Removal closes the gap in the list but leaves the other players' slots alone.
TEST_F(NetworkManagerTest, RemovingTheMiddleOfThreePlayersKeepsOrderAndFreesItsSlot)
{
    NetworkManager& server = StartServer();
    NetworkManager& first = ConnectClient(server);
    NetworkManager& second = ConnectClient(server);
    NetworkManager& third = ConnectClient(server);
    ASSERT_TRUE(UpdateUntil(m_All, [&] { return server.GetConnectionCount() == 3; }));
    EXPECT_EQ(PlayerIndices(server), (std::vector<int32_t> {1, 2, 3}));
    EXPECT_EQ(third.GetPlayerID(), 3);
    EXPECT_EQ(first.GetPlayerID(), 1);

    Heard().clear();
    // Disconnect is called directly here, not from an update helper, so the slot is set by hand to
    // the manager that is about to act.
    SetGameManager(kNetworkManagerSlot, &second);
    second.Disconnect(0, true);
    ASSERT_TRUE(UpdateUntil({&server}, [&] { return server.GetConnectionCount() == 2; }));
    EXPECT_EQ(PlayerIndices(server), (std::vector<int32_t> {1, 3}));
    EXPECT_EQ(server.GetPlayerList()[0].slotIndex, 0);
    EXPECT_EQ(server.GetPlayerList()[1].slotIndex, 2);
    // One bit per slot: players 1 and 3 keep slots 0 and 2, and bit 1 is clear since player 2
    // left.
    EXPECT_EQ(server.GetUsedPlayerSlots()[0], 0b101u);
    // The second's own disconnect told its scripts; the server told its own.
    const std::vector<HeardNetworkMessage> expected = {{"OnDisconnectedFromServer", 19}, {"OnPlayerDisconnected", 2}};
    EXPECT_EQ(Heard(), expected);

    NetworkManager& fourth = ConnectClient(server);
    ASSERT_TRUE(UpdateUntil(m_All, [&] { return server.GetConnectionCount() == 3; }));
    // Indices are not reused but slots are: the newcomer is player 4, stands last in the list and
    // takes the freed slot 1.
    EXPECT_EQ(fourth.GetPlayerID(), 4);
    EXPECT_EQ(server.GetPlayerList()[2].slotIndex, 1);
}

// A repeated init request would make one client many players, each sent the whole RPC buffer.
TEST_F(NetworkManagerTest, AClientIsInitialisedOncePerConnection)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ASSERT_TRUE(UpdateUntil(m_All, [&] { return server.GetConnectionCount() == 1; }));
    transport::BitStream again;
    NetworkMessages::WriteClientInitRequest(again);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(client.GetPeer().Send(
            again, transport::kHighPriority, transport::kReliableOrdered, 0, client.GetServerAddress(), false));
    // The text holds the client's port, so only a refusal of this very client matches.
    const std::string ignored = "Client init request from 127.0.0.1:" + std::to_string(client.GetOwnPort())
        + " ignored: that client is initialised already";
    // Waiting for the refusal proves that a repeat has reached the server. Without it the checks
    // below could pass merely because nothing had arrived yet.
    ASSERT_TRUE(UpdateUntil(m_All, [&] { return Logged(ignored); }));
    EXPECT_EQ(PlayerIndices(server), (std::vector<int32_t> {1}));
    // Counts the exact message, so a second announcement of player 1 would show even if the player
    // list looked right.
    EXPECT_EQ(std::count(Heard().begin(), Heard().end(), HeardNetworkMessage {"OnPlayerConnected", 1}), 1);

    // The next connection is the next player.
    EXPECT_EQ(ConnectClient(server).GetPlayerID(), 2);
}

// Sends three bad packets over an established connection and waits for the log line of each, which
// shows that the packet was handled and not just lost.
TEST_F(NetworkManagerTest, ShortTimestampedPacketsAreUnhandledAndHostileRepliesAreRefused)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    const NetworkAddress serverAddress = client.GetServerAddress();
    // Three bytes after the id are too few for a timestamp, so the server reports the packet under
    // id 27 itself.
    const uint8_t shortStamp[] = {27, 1, 2, 3};
    ASSERT_TRUE(client.GetPeer().Send(shortStamp, sizeof(shortStamp), transport::kHighPriority,
        transport::kReliableOrdered, 0, serverAddress, false));
    const std::string expected = "Unhandled message 27 from 127.0.0.1:" + std::to_string(client.GetOwnPort());
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return Logged(expected); }));

    // An init reply whose batch count the packet does not hold changes nothing on the client (one
    // short of its batches: a missing bound then fails here without sizing gigabytes).
    transport::BitStream hostile;
    hostile.WriteUInt8(kClientInitReply);
    // After the leading 1 come server player 0, client player 9, batch size 50 and a count of 2,
    // but only one batch, 7. Two batches need 8 bytes and 4 remain, so the reply must be refused.
    for (uint32_t field : {1u, 0u, 9u, 50u, 2u, 7u})
        hostile.WriteRawUInt32(field);
    SetGameManager(kNetworkManagerSlot, &server);
    ASSERT_TRUE(server.GetPeer().Send(
        hostile, transport::kHighPriority, transport::kReliableOrdered, 0, server.GetPlayerList()[0].address, false));
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return Logged("Malformed client init reply"); }));
    // Still the values of the genuine reply. Had the fields been stored before the count was
    // checked, the index would now be 9.
    EXPECT_EQ(client.GetPlayerID(), 1);
    EXPECT_EQ(client.GetViewIDAllocator().GetReceivedBatches().size(), 2u);

    // A state message for a view nobody has.
    transport::BitStream state;
    state.WriteUInt8(kStateUpdate);
    NetworkViewID::FromAllocatedID(77).Write(state);
    ASSERT_TRUE(
        client.GetPeer().Send(state, transport::kHighPriority, transport::kReliableOrdered, 0, serverAddress, false));
    ASSERT_TRUE(UpdateUntil({&server, &client},
        [&]
        { return Logged("Received state update for view id' AllocatedID: 77' but the NetworkView doesn't exist"); }));
}

// Sends a well-formed init reply the wrong way, from client to server. Its contents are valid, so
// only the check of who sent it can refuse it.
TEST_F(NetworkManagerTest, InitRepliesCountOnlyFromTheServerThisPeerConnectedTo)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return server.GetConnectionCount() == 1; }));
    NetworkMessages::ClientInitReply reply;
    // The numbers differ from anything the server holds, so a reply that was applied would show:
    // the server's own index would turn from 0 into 9.
    reply.serverPlayer = 5;
    reply.clientPlayer = 9;
    reply.batchSize = 50;
    reply.batches = {4};
    transport::BitStream message;
    NetworkMessages::WriteClientInitReply(message, reply);
    ASSERT_TRUE(client.GetPeer().Send(
        message, transport::kHighPriority, transport::kReliableOrdered, 0, client.GetServerAddress(), false));
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return Logged("Client init reply from 127.0.0.1"); }));
    EXPECT_TRUE(server.IsServer());
    EXPECT_EQ(server.GetPlayerID(), 0);
    EXPECT_EQ(server.GetConnectionCount(), 1);
}

// Steps the test clock by hand to check when a state pass runs: not at rate zero, once per
// interval otherwise, and not without players.
TEST_F(NetworkManagerTest, SendRateZeroNeverRunsAStatePass)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return server.GetConnectionCount() == 1; }));
    server.SetSendRate(0.0f);
    // Read rather than assumed, since the updates that joined the client may already have run a
    // pass.
    const float before = server.GetLastSendTime();
    for (int i = 0; i < 3; ++i)
    {
        AdvanceClock(100.0);
        Update(server);
    }
    EXPECT_EQ(server.GetLastSendTime(), before);

    // At 15 passes a second the interval is about 0.07 seconds, so one second is ample for a pass.
    // The next update follows without a clock step and must leave the time as it is.
    server.SetSendRate(15.0f);
    AdvanceClock(1.0);
    Update(server);
    EXPECT_GT(server.GetLastSendTime(), before);
    const float sent = server.GetLastSendTime();
    Update(server);
    EXPECT_EQ(server.GetLastSendTime(), sent);

    // Without a player nothing runs and the clock is not advanced.
    NetworkManager& alone = StartServer();
    AdvanceClock(1.0);
    Update(alone);
    EXPECT_EQ(alone.GetLastSendTime(), -1.0f);
}

// Fills the server with state, disconnects it and checks that each piece is back at its resting
// value, then that the client notices.
TEST_F(NetworkManagerTest, DisconnectResetsTheConnectionState)
{
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return server.GetConnectionCount() == 1; }));
    Heard().clear();
    SetGameManager(kNetworkManagerSlot, &server);
    // Set only so that the later check has a password to find cleared.
    server.SetIncomingPassword("pw");
    server.Disconnect(0, true);
    EXPECT_EQ(server.GetPeerType(), NetworkManager::kDisconnected);
    EXPECT_EQ(server.GetPlayerID(), -1);
    EXPECT_EQ(server.GetConnectionCount(), 0);
    EXPECT_EQ(server.GetSendGroups(), 0u);
    EXPECT_EQ(server.GetLastSendTime(), -1.0f);
    EXPECT_FALSE(server.GetServerAddress().IsAssigned());
    EXPECT_EQ(server.GetUsedPlayerSlotCount(), 0u);
    EXPECT_FALSE(server.HasIncomingPassword());
    EXPECT_FALSE(server.GetPeer().IsActive());
    EXPECT_EQ(server.GetOwnPort(), 0);

    // The client hears the server leave and becomes disconnected.
    ASSERT_TRUE(UpdateUntil({&client}, [&] { return !client.IsClient(); }));
    EXPECT_EQ(client.GetConnectionCount(), 0);
    // Two equal entries from two managers: the first from the server's own Disconnect, the second
    // from the client that lost it.
    const std::vector<HeardNetworkMessage> expected
        = {{"OnDisconnectedFromServer", 19}, {"OnDisconnectedFromServer", 19}};
    EXPECT_EQ(Heard(), expected);
    EXPECT_TRUE(Logged("The server has disconnected from the client. Most likely the server has shut down."));
}

TEST_F(NetworkManagerTest, MasterServerPacketsAreDivertedBeforeDispatch)
{
    // The handler captures nothing, so the counter has to be static. It then outlives the test,
    // hence the reset, which keeps repeated runs in one process right.
    static int diverted = 0;
    diverted = 0;
    NetworkManager& server = StartServer();
    NetworkManager& client = ConnectClient(server);
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return server.GetConnectionCount() == 1; }));
    // Diversion goes by the sender's address, so the joined client can play the master server. Its
    // id 250 would otherwise end in the unhandled message log.
    server.SetMasterServerDiversion(
        server.GetPlayerList()[0].address, [](const transport::TransportPacket&) { ++diverted; });
    const uint8_t unknown[] = {250};
    ASSERT_TRUE(client.GetPeer().Send(
        unknown, 1, transport::kHighPriority, transport::kReliableOrdered, 0, client.GetServerAddress(), false));
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return diverted == 1; }));
    EXPECT_FALSE(Logged("Unhandled message 250"));
}

// Walks the debug levels: errors appear from 0, info from 1, full lines from 2, and
// NetworkLogAlways even at -1.
TEST_F(NetworkManagerTest, LogFunctionsFollowTheDebugLevel)
{
    NetworkManager& manager = MakeManager();
    // The log functions are given no manager, so the one whose level is to count must be in the
    // slot.
    SetGameManager(kNetworkManagerSlot, &manager);
    struct Case
    {
        int level;
        bool error, info, full;
    };
    for (const Case& c : {Case {-1, false, false, false}, Case {0, true, false, false}, Case {1, true, true, false},
             Case {2, true, true, true}})
    {
        // Logged searches all entries, so lines left by the previous level would count for this
        // one.
        LogEntries().clear();
        manager.SetDebugLevel(c.level);
        NetworkError(0, "error line");
        NetworkInfo(0, "info line");
        NetworkLog(0, "full line");
        NetworkLogAlways(0, "every level");
        EXPECT_EQ(Logged("error line"), c.error) << c.level;
        EXPECT_EQ(Logged("info line"), c.info) << c.level;
        EXPECT_EQ(Logged("full line"), c.full) << c.level;
        EXPECT_TRUE(Logged("every level")) << c.level;
    }
    // Unknown addresses: sending answers no with an info line, receiving answers no silently.
    LogEntries().clear();
    // The level is still 2 from the last case, so the silence of MayReceiveGroup is its own and
    // not due to filtering. It is asked first because the check needs an empty log.
    const NetworkAddress nobody = NetworkAddress::FromHostOrder(0x7F000001, 9);
    EXPECT_FALSE(manager.MayReceiveGroup(nobody, 0));
    EXPECT_TRUE(LogEntries().empty());
    EXPECT_FALSE(manager.MaySendGroup(nobody, 0));
    EXPECT_TRUE(Logged("NetworkPlayer instance not found for address 127.0.0.1:9, probably not connected"));
}

// Run by Tests/OutsidePeer.py, which speaks to this server from outside: serves on a free port of
// 127.0.0.1 (printed as "PORT <n>") until its client has disconnected, or about ten seconds.
TEST_F(NetworkManagerTest, DISABLED_ServesTheOutsideCheck)
{
    NetworkManager& server = StartServer();
    std::printf("PORT %u\n", server.GetOwnPort());
    // Output to a pipe is buffered; without the flush the outside program could wait for a port
    // that is never delivered.
    std::fflush(stdout);
    const auto left = []
    {
        return std::any_of(Heard().begin(), Heard().end(),
            [](const HeardNetworkMessage& heard) { return heard.name == "OnPlayerDisconnected"; });
    };
    bool done = false;
    // UpdateUntil gives up after a while, so up to five rounds make the roughly ten seconds; the
    // loop ends early once the player has left.
    for (int i = 0; i < 5 && !done; ++i)
        done = UpdateUntil({&server}, left);
    // Printed before the checks, so the log is there even when the client never left.
    for (const std::string& entry : LogEntries())
        std::printf("LOG %s\n", entry.c_str());
    EXPECT_TRUE(done);
    EXPECT_TRUE(server.IsServer());
}
