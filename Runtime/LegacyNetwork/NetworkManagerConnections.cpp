// The connection side of the network manager: accepted connections, the client's init request
// and the server's reply, player records and slots, disconnections, the direct connect and the
// checks on received state messages.
#include "Runtime/LegacyNetwork/MasterServerInterface.h"
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/ObjectModel/NativeMessages.h"

#include <algorithm>

using transport::BitStream;
using transport::NetworkAddress;
using transport::TransportPacket;

// Moves this peer between disconnected, server and client, and keeps the player records, slots and
// view-id batches that go with each role. Connect only starts an attempt: HandleConnectionAccepted
// then sends the init request, the server answers it in AcceptNewPlayer, and CompleteClientInit
// makes this peer a client when the reply arrives. The handlers build or parse messages in the
// shared m_BitStream, so each one resets or replaces it first. Script messages can run code that
// changes the same state, which is why the order around them matters.
bool NetworkManager::InitializeServer(int32_t connections, uint16_t port, const std::string& bindAddress)
{
    // The range is checked before the cast, which would otherwise narrow 65536 to 0 connections.
    if (connections < 0 || connections > 0xFFFF
        || !Peer().Startup(static_cast<uint16_t>(connections), port, bindAddress))
        return false;
    // Behind the proxy the server registers once the proxy accepts it (message 136).
    if (m_UseProxy && !ConnectToProxy())
    {
        // The peer has already started here, so it is shut down again; the role and player fields
        // below are still untouched.
        Peer().Shutdown(0);
        return false;
    }
    m_PeerType = kServer;
    m_PlayerID = 0;
    m_MaxConnections = connections;
    m_SendGroups = 0xFFFFFFFFu;
    // The arguments are in the order CompleteClientInit uses: batch size, minimum, server's
    // player, own player. On the server the last two are both player 0.
    m_ViewIDAllocator.Reset(50, static_cast<uint32_t>(m_MinimumAllocatableViewIDs), 0, 0);
    // The server takes batch 0 for its own views.
    m_ViewIDAllocator.AssignBatch(0);
    return true;
}

// A result of 0 means the attempt has started, not that there is a connection: m_PeerType stays as
// it was until the server's init reply is handled.
int32_t NetworkManager::Connect(const std::string& host, uint16_t port, const std::string& password)
{
    DetachNatPlugin();
    if (m_UseProxy)
        return ConnectThroughProxy(host, port, password);
    // A peer that is already active is reused; otherwise one starts with a single connection,
    // enough for the server, on any free port.
    const bool started = Peer().IsActive() || Peer().Startup(1, 0);
    const uint8_t* bytes = password.empty() ? nullptr : reinterpret_cast<const uint8_t*>(password.data());
    if (!started || !Peer().Connect(host, port, bytes, static_cast<uint32_t>(password.size()), 0, 12, 500))
    {
        NetworkErrorAlways(0,
            "Failed to connect. This is caused by an incorrect parameters, internal error or too "
            "many existing connections.");
        return -3;
    }
    m_ServerPassword = password;
    NetworkInfo(0, "Running as client. No player ID set yet.");
    return 0;
}

void NetworkManager::HandleConnectionAccepted(const TransportPacket& packet)
{
    const std::string sender = packet.systemAddress.ToString();
    // True means the relay code has dealt with this acceptance, so no init request goes out from
    // here and m_ServerAddress is left alone.
    if (HandleRelayConnectionAccepted(packet))
        return;
    m_BitStream.Reset();
    NetworkMessages::WriteClientInitRequest(m_BitStream);
    // Without a proxy, CompleteClientInit accepts a reply only from this address, so it has to be
    // recorded for the handshake to finish.
    m_ServerAddress = packet.systemAddress;
    if (!Peer().Send(
            m_BitStream, transport::kHighPriority, transport::kReliableOrdered, 0, packet.systemAddress, false))
        NetworkErrorAlways(0, "Failed to send client init to server.");
    NetworkInfo(0, "Connected to %s\n", sender.c_str());
}

void NetworkManager::AcceptNewPlayer(const TransportPacket& packet, const NetworkAddress* relayedAddress)
{
    // One player per connection: a repeated request would make the client more players, each
    // sent the whole RPC buffer.
    const NetworkAddress& address = relayedAddress != nullptr ? *relayedAddress : packet.systemAddress;
    if (FindPlayerRecord(address) != nullptr)
    {
        NetworkError(
            0, "Client init request from %s ignored: that client is initialised already", address.ToString().c_str());
        return;
    }
    // Indexes count up from 1, as the server is player 0. Unlike slots they aren't reused when a
    // player leaves; only Disconnect starts the count again.
    const int32_t playerIndex = ++m_HighestPlayerID;
    BitStream request(packet.data(), packet.length());
    request.IgnoreBytes(1);
    int32_t version = 0;
    request.ReadRawInt32(version);
    NetworkLog(0, "Network protocol version %d connected", version);

    m_BitStream.Reset();
    NetworkPlayerRecord record;
    record.playerIndex = playerIndex;
    record.slotIndex = AcquirePlayerSlot();
    record.guidText = packet.guid.ToString();
    record.address = address;
    record.relayed = relayedAddress != nullptr;
    // The prefix carries the client's own address and must precede the reply in the stream,
    // because the send below goes to the packet's sender and not to record.address.
    if (record.relayed)
        NetworkMessages::WriteRelayPrefix(m_BitStream, record.address);
    m_Players.push_back(record);

    NetworkMessages::ClientInitReply reply;
    reply.serverPlayer = m_PlayerID;
    reply.clientPlayer = playerIndex;
    reply.batchSize = m_ViewIDAllocator.GetBatchSize();
    // A batch size of 0 would divide by zero in the next step.
    const uint32_t batchSize = reply.batchSize > 0 ? reply.batchSize : 1;
    // Rounds up, so the client starts with at least the minimum number of ids: 100 ids in batches
    // of 50 give 99 / 50 + 1 = 2 batches, and 101 ids give 3.
    const uint32_t count = (static_cast<uint32_t>(m_MinimumAllocatableViewIDs) - 1) / batchSize + 1;
    for (uint32_t i = 0; i < count; ++i)
        reply.batches.push_back(m_ViewIDAllocator.AssignBatch(playerIndex));
    NetworkLog(0, "Allocated %d batches of size %d for player %d", count, reply.batchSize, playerIndex);
    NetworkMessages::WriteClientInitReply(m_BitStream, reply);

    if (Peer().Send(m_BitStream, transport::kHighPriority, transport::kReliableOrdered, 0, packet.systemAddress, false))
        NetworkInfo(0, "Sent initalization to player %d", playerIndex);
    else
        NetworkErrorAlways(0, "Failed to send initialization message to new client");
    // The buffered calls follow the init reply, which carries the player ID and batches. Scripts
    // are told last, since their handlers may change m_Players and back() would then be another
    // record.
    SendBufferedRPCs(m_Players.back());
    SendMessageToEveryone(kPlayerConnected, playerIndex);
}

// The lowest free slot; the set grows by one bit only when every slot is in use. A reused slot
// is new to every view: its initial state goes out again.
int32_t NetworkManager::AcquirePlayerSlot()
{
    for (uint32_t slot = 0; slot < m_UsedPlayerSlotCount; ++slot)
    {
        // Slot 37 is bit 5 of word 1.
        uint32_t& word = m_UsedPlayerSlots[slot / 32];
        if ((word & (1u << (slot % 32))) == 0)
        {
            word |= 1u << (slot % 32);
            for (ListNode<NetworkView>* node = m_AllViews.First(); node != m_AllViews.End(); node = node->GetNext())
            {
                node->GetOwner()->SetInitialStateSent(slot, false);
                node->GetOwner()->SetPlayerScope(slot, true);
            }
            return static_cast<int32_t>(slot);
        }
    }
    const uint32_t slot = m_UsedPlayerSlotCount++;
    // A word is added only when the new slot starts one: slot 31 still fits word 0, while slot 32
    // needs word 1.
    if (slot / 32 >= m_UsedPlayerSlots.size())
        m_UsedPlayerSlots.push_back(0);
    m_UsedPlayerSlots[slot / 32] |= 1u << (slot % 32);
    // A slot added at the end had no earlier holder, so there is no initial-state flag to clear,
    // only the scope to set.
    for (ListNode<NetworkView>* node = m_AllViews.First(); node != m_AllViews.End(); node = node->GetNext())
        node->GetOwner()->SetPlayerScope(slot, true);
    return static_cast<int32_t>(slot);
}

void NetworkManager::CompleteClientInit(const TransportPacket& packet)
{
    // Only the server this peer connected to initialises it: a server, or a reply from anyone
    // else, would otherwise turn this peer into somebody's client.
    // Behind the proxy the reply comes from it.
    if (IsServer() || packet.systemAddress != (m_UseProxy ? m_ProxyAddress : m_ServerAddress))
    {
        NetworkError(0, "Client init reply from %s ignored: not from the server this peer connected to",
            packet.systemAddress.ToString().c_str());
        return;
    }
    m_BitStream = BitStream(packet.data(), packet.length());
    m_BitStream.IgnoreBytes(1);
    NetworkMessages::ClientInitReply reply;
    // A malformed reply leaves before the player ID, the allocator or the player list changes.
    if (!NetworkMessages::ReadClientInitReply(m_BitStream, reply))
    {
        NetworkError(0, "Malformed client init reply from %s", packet.systemAddress.ToString().c_str());
        return;
    }
    m_PlayerID = reply.clientPlayer;
    // The allocator takes the server's batch size before any batch is added, since the batches in
    // the reply were assigned in that size.
    m_ViewIDAllocator.Reset(
        reply.batchSize, static_cast<uint32_t>(m_MinimumAllocatableViewIDs), reply.serverPlayer, m_PlayerID);
    for (uint32_t batch : reply.batches)
        m_ViewIDAllocator.AddReceivedBatch(batch);

    // A client's list holds the server as a record with slot 0, written directly without
    // AcquirePlayerSlot. Behind the proxy its address is the proxy's, as the sender check above
    // requires.
    NetworkPlayerRecord server;
    server.playerIndex = reply.serverPlayer;
    server.slotIndex = 0;
    server.address = packet.systemAddress;
    m_Players.push_back(server);
    m_PeerType = kClient;
    m_SendGroups = 0xFFFFFFFFu;
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    // Sent once the role, player ID and server record are set, so that receivers can already query
    // them.
    SendMessageToEveryoneNoArgument(kConnectedToServer);
    NetworkInfo(0, "Set player ID to %d\n", m_PlayerID);
}

// The outside services are sorted out first, because a client takes any sender that gets past
// these checks for its server and ends the session. A peer that is neither client nor server does
// nothing more.
void NetworkManager::HandleDisconnection(const TransportPacket& packet, uint8_t id)
{
    const NetworkAddress& sender = packet.systemAddress;
    if (IsServer() && (sender == m_OldMasterServerAddress || sender == m_OldFacilitatorAddress))
        return;
    if (sender == m_ConnectionTesterAddress)
        return;
    if (HandleFacilitatorLoss(sender))
        return;
    if (sender == m_ProxyAddress)
    {
        NetworkLog(0, "Lost connection to proxy server at %s", sender.ToString().c_str());
        if (IsClient())
            SendMessageToEveryone(kDisconnectedFromServer, id);
        return;
    }
    if (IsClient())
    {
        NetworkLogAlways(0, "The server has disconnected from the client. Most likely the server has shut down.");
        ClientLostServer(id);
        return;
    }
    if (IsServer())
    {
        // Logged before the removal, while the address can still be looked up for its player ID.
        NetworkInfo(0, "A client has disconnected from this server. Player ID %d, IP %s", GetPlayerIndex(sender),
            sender.ToString().c_str());
        RemovePlayer(sender);
    }
}

void NetworkManager::ClientLostServer(uint8_t id)
{
    // Receivers still see a client with its server record; both go only after the message.
    SendMessageToEveryone(kDisconnectedFromServer, id);
    m_PeerType = kDisconnected;
    m_Players.clear();
}

void NetworkManager::RemovePlayer(const NetworkAddress& address)
{
    auto record = std::find_if(m_Players.begin(), m_Players.end(),
        [&](const NetworkPlayerRecord& player) { return player.address == address; });
    if (record == m_Players.end())
    {
        NetworkErrorAlways(0, "A client which was not in the connected player list disconnected. ???");
        return;
    }
    // The record stays in the list, marked, while scripts handle the message, so they can still
    // query the leaving player.
    record->disconnected = true;
    // Copied out now, because a handler that changes the vector can invalidate the iterator.
    const int32_t playerIndex = record->playerIndex;
    const int32_t slot = record->slotIndex;
    SendMessageToEveryone(kPlayerDisconnected, playerIndex);
    // The message's receivers may have changed the list: find the record again.
    record = std::find_if(m_Players.begin(), m_Players.end(),
        [&](const NetworkPlayerRecord& player) { return player.address == address; });
    // A handler that calls Disconnect empties the slot set, so the slot is checked against the
    // current count before indexing. The count itself isn't lowered: the cleared bit is what lets
    // AcquirePlayerSlot hand the slot out again.
    if (slot >= 0 && static_cast<uint32_t>(slot) < m_UsedPlayerSlotCount)
        m_UsedPlayerSlots[slot / 32] &= ~(1u << (slot % 32));
    if (record != m_Players.end())
        m_Players.erase(record);
}

void NetworkManager::Disconnect(uint32_t blockMs, bool resetParameters)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
    {
        master->UnregisterHost();
        master->CloseQueryPeer();
    }
    // Tests the pointer, as Peer() would create a transport peer just to shut it down.
    if (m_Peer)
        Peer().Shutdown(blockMs, 0, transport::kLowPriority);
    // Goes to servers as well as clients, and before the fields below are cleared, so receivers
    // can still read the old role and players. A peer that had no role sends nothing.
    if (m_PeerType == kServer || m_PeerType == kClient)
        SendMessageToEveryone(kDisconnectedFromServer, transport::kIdDisconnectionNotification);
    // The incoming password outlives the session unless a reset is asked for; the password used to
    // connect is cleared either way.
    if (resetParameters && m_Peer)
        Peer().SetIncomingPassword(nullptr, 0);
    m_Players.clear();
    m_PeerType = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendGroups = 0;
    m_LevelPrefix = 0;
    m_RPCBuffer.clear();
    m_ServerAddress = NetworkAddress::Unassigned();
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_HighestPlayerID = 0;
    m_LastSendTime = -1.0f;
    m_NatConnectPending = false;
    m_NatPingedAddresses.clear();
    // The words and the count are cleared together, since the count is the bound for indexing the
    // words.
    m_UsedPlayerSlots.clear();
    m_UsedPlayerSlotCount = 0;
    // The slots and owners the views remember belonged to the connections just closed.
    for (ListNode<NetworkView>* node = m_AllViews.First(); node != m_AllViews.End(); node = node->GetNext())
        node->GetOwner()->ResetPlayerTracking();
}

void NetworkManager::SendBufferedRPCs(const NetworkPlayerRecord& player)
{
    // Every buffered call carries this one send time, not the time at which it was first made.
    const uint64_t now = GetTimestamp();
    for (const RPCBufferEntry& entry : m_RPCBuffer)
    {
        // Entries go out in buffer order, and a failed one is logged without stopping the rest.
        if (!SendRPCToPlayer(entry.name, *entry.parameters, transport::kHighPriority, player, &now))
            NetworkErrorAlways(0,
                player.relayed ? "Couldn't send buffered RPCs to proxied client"
                               : "Couldn't send buffered RPCs to client");
    }
}
