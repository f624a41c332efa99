// The network manager's side of views: lookups by view id, the state pass and received states,
// and the forwarding of script RPCs that views receive.
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/Player/TimeManager.h"

using transport::BitStream;
using transport::NetworkAddress;
using transport::TransportPacket;

namespace
{
// Walks from the first node to the end marker and returns the first view whose id matches, so a
// duplicate id further along is never reached. The cost grows with the length of the list.
NetworkView* FindInList(const List<NetworkView>& views, const NetworkViewID& id)
{
    for (const ListNode<NetworkView>* node = views.First(); node != views.End(); node = node->GetNext())
    {
        if (node->GetOwner()->GetViewID() == id)
            return node->GetOwner();
    }
    return nullptr;
}
} // namespace

// A view is found while its sync node is in one of the two lists. After RemoveFromManager it is in
// neither, and the lookup fails although the object still exists. A miss is logged here but still
// returns null, so callers must test the result before using it.
NetworkView* NetworkManager::ViewIDToNetworkView(const NetworkViewID& id)
{
    if (NetworkView* view = FindInList(m_SynchronizedViews, id))
        return view;
    if (NetworkView* view = FindInList(m_NonSynchronizedViews, id))
        return view;
    NetworkError(0, "View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str());
    return nullptr;
}

// At the send rate, with at least one player: a client sends the views it owns to the server, a
// server every view to everyone but its owner.
void NetworkManager::SendStateUpdates()
{
    TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetRealtime() : 0.0;
    // 1 / 0 is infinite: a send rate of 0 never sends.
    const double interval = 1.0 / static_cast<double>(m_Sendrate);
    // The comparison is strict. With a send rate of 4 the interval is 0.25, so after a pass at
    // 10.0 a call at exactly 10.25 still waits and the next later one sends.
    if (m_Players.empty() || !(now > m_LastSendTime + interval))
        return;
    const NetworkAddress own = IsClient() ? GetOwnAddress() : NetworkAddress::Unassigned();
    for (ListNode<NetworkView>* node = m_SynchronizedViews.First(); node != m_SynchronizedViews.End();)
    {
        NetworkView& view = *node->GetOwner();
        // A send may log into a script that changes the list: step first.
        node = node->GetNext();
        // The mask keeps the shift within 0 to 31, because shifting a 32-bit value by 32 or more
        // is undefined. Group 3 tests bit 3 (value 8), and a group of 33 would share bit 1 with
        // group 1.
        if ((m_SendGroups & (1u << (view.GetGroup() & 31))) == 0)
            continue;
        if (IsClient())
        {
            // AssignViewID stores the own address as owner for ids this peer allocated, which is
            // what makes a view match here.
            if (view.GetOwnerAddress() == own)
                view.SendState(m_ServerAddress, false);
        }
        else if (IsServer())
            view.SendStateToAllButOwner();
    }
    // The time was taken before the loop, so time spent sending counts towards the next interval.
    m_LastSendTime = static_cast<float>(now);
}

// Reads the header that NetworkView::PackState writes: an optional timestamp, the message id, then
// the view id. The packet is checked against the view's group and owner before any state reaches
// the object.
void NetworkManager::ReceiveStateUpdate(const TransportPacket& packet, const NetworkAddress& sender)
{
    m_BitStream = BitStream(packet.data(), packet.length());
    uint8_t id = 0;
    m_BitStream.ReadUInt8(id);
    NetworkMessageInfo info;
    // If the first byte is not the timestamp marker, it already is the message id and the info
    // keeps its default timestamp. Otherwise milliseconds follow, so 2500 becomes 2.5 seconds, and
    // the real message id is read after them.
    if (id == transport::kIdTimestamp)
    {
        uint64_t time = 0;
        m_BitStream.ReadInt64(time);
        m_BitStream.ReadUInt8(id);
        info.timestamp = static_cast<double>(time) / 1000.0;
    }
    NetworkViewID viewID;
    viewID.Read(m_BitStream);
    info.sender = GetPlayerIndex(sender);
    info.viewID = viewID;
    NetworkView* view = ViewIDToNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkError(
            0, "Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    const std::string viewText = viewID.ToString();
    if (!MayReceiveGroup(sender, view->GetGroup()))
    {
        NetworkInfo(view->GetInstanceID(),
            "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
            viewText.c_str(), view->GetGroup());
        return;
    }
    if (IsClient())
    {
        // On a client, AssignViewID leaves a nonzero owner address only on views whose ids were
        // allocated here. Such a view is driven locally, and incoming state must not overwrite it.
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            NetworkError(view->GetInstanceID(),
                "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        // A client accepts state from a single peer: the proxy when one is in use, otherwise the
        // server.
        if (sender != (m_UseProxy ? m_ProxyAddress : m_ServerAddress))
        {
            NetworkError(view->GetInstanceID(),
                "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                sender.ToString().c_str());
            return;
        }
    }
    else if (IsServer() && sender != view->GetOwnerAddress())
    {
        // Any connected player could otherwise move every object of the game.
        NetworkError(view->GetInstanceID(),
            "State update for view '%s' from %s, which does not own it. Packet was ignored.", viewText.c_str(),
            sender.ToString().c_str());
        return;
    }
    // The stream now stands just behind the view id, where the packed state begins. The message id
    // goes along because it tells an initial state from an update.
    view->UnpackState(m_BitStream, info, id);
}

// The low two bits of the mode choose the recipients, and bit 4 asks for buffering. The two are
// tested separately, so a call can be buffered without being broadcast.
void NetworkManager::ForwardReceivedRPC(const std::string& name, int32_t mode, const NetworkViewID& viewID,
    int32_t group, uint64_t timestamp, const NetworkAddress& sender, const BitStream& parameters)
{
    NetworkLog(0, "Relay RPC - name: %s - mode %d - sender %s", name.c_str(), mode & 3, sender.ToString().c_str());
    if (!IsServer())
        return;
    // True for low bits 1 and 2: mode 1 gives 0 & 2 and mode 2 gives 1 & 2, both 0. Mode 0 gives
    // -1 & 2 and mode 3 gives 2 & 2, both 2, so neither is broadcast. Bit 4 does not affect the
    // result.
    if (((mode - 1) & 2) == 0)
        BroadcastRPC(name, parameters, transport::kHighPriority, sender, &timestamp, group);
    if ((mode & 4) != 0)
        AddRPCToBuffer(name, GetPlayerIndex(sender), viewID, group, parameters);
}

void NetworkManager::BroadcastRPC(const std::string& name, const BitStream& parameters,
    transport::TransportPriority priority, const NetworkAddress& excluded, const uint64_t* timestamp, int32_t group)
{
    // The loop runs over a copy, so a change to m_Players while sending or logging cannot
    // invalidate the iteration.
    const std::vector<NetworkPlayerRecord> players = m_Players;
    for (const NetworkPlayerRecord& player : players)
    {
        if (player.address == excluded || player.disconnected || !MaySendGroup(player.address, group))
            continue;
        // A failed send is logged and the loop goes on, so one unreachable player does not keep
        // the call from the others.
        if (!SendRPCToPlayer(name, parameters, priority, player, timestamp))
            NetworkError(0,
                player.relayed ? "Couldn't send RPC function '%s' through proxy\n"
                               : "Couldn't send RPC function '%s'\n",
                name.c_str());
    }
}

// Serves the targeted branch of NetworkView::ReceiveRPC, which has already taken the player number
// out of the parameters. An unknown player ends the relay with an error.
void NetworkManager::RelayRPCToPlayer(const std::string& name, const BitStream& parameters, int32_t playerIndex)
{
    const NetworkPlayerRecord* player = nullptr;
    for (const NetworkPlayerRecord& record : m_Players)
    {
        if (record.playerIndex == playerIndex)
        {
            player = &record;
            break;
        }
    }
    if (player == nullptr)
    {
        NetworkError(
            0, "Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(), playerIndex);
        return;
    }
    if (player->relayed)
        NetworkLog(0, "Server sending proxied relay specific target RPC '%s' to %s", name.c_str(),
            player->address.ToString().c_str());
    // The relayed call is stamped with this peer's current time, whereas ForwardReceivedRPC passes
    // on the time it was given.
    const uint64_t now = GetTimestamp();
    if (!SendRPCToPlayer(name, parameters, transport::kHighPriority, *player, &now))
        NetworkError(0, "Couldn't relay RPC call '%s'", name.c_str());
}
