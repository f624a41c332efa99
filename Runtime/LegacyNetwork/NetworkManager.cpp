#include "Runtime/LegacyNetwork/NetworkManager.h"

#include "Runtime/LegacyNetwork/ConnectionTester.h"
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/PingTime.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>

using transport::BitStream;
using transport::NetworkAddress;
using transport::TransportPacket;

RADIR_IMPLEMENT_OBJECT_CLASS(NetworkManager)
RADIR_IMPLEMENT_RUN_TRANSFER(NetworkManager)

namespace
{
constexpr const char* kRPCReceiveViewIDBatch = "__RPCReceiveViewIDBatch";
constexpr const char* kRPCRequestViewIDBatch = "__RPCRequestViewIDBatch";
constexpr const char* kRPCNetworkInstantiate = "__RPCNetworkInstantiate";
constexpr const char* kRPCNetworkDestroy = "__RPCNetworkDestroy";

NetworkAddress AddressZeroWithPort(uint16_t port)
{
    return NetworkAddress::FromHostOrder(0, port);
}
} // namespace

NetworkManager& GetNetworkManager()
{
    return *static_cast<NetworkManager*>(GetGameManager(kNetworkManagerSlot));
}

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetGameManagerPtr(kNetworkManagerSlot));
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    m_UseNat = false;
    m_MinimumAllocatableViewIDs = 100;
    Disconnect(0, true);
    m_ServerAddress = NetworkAddress::Unassigned();
    m_ServerPassword.clear();
    ResetServiceSettings();
}

NetworkManager::~NetworkManager() = default;

// The peer is made on first use, so that a player that never networks holds no transport.
transport::TransportPeer& NetworkManager::Peer() const
{
    if (!m_Peer)
    {
        m_Peer = std::make_unique<transport::TransportPeer>();
        m_Peer->RegisterAsRemoteProcedureCall(kRPCReceiveViewIDBatch, &ReceiveViewIDBatch);
        m_Peer->RegisterAsRemoteProcedureCall(kRPCRequestViewIDBatch, &RequestViewIDBatch);
        m_Peer->RegisterAsRemoteProcedureCall(kRPCNetworkInstantiate, &NetworkInstantiateRPC);
        m_Peer->RegisterAsRemoteProcedureCall(kRPCNetworkDestroy, &NetworkDestroyRPC);
        m_Peer->SetOccasionalPing(true);
    }
    return *m_Peer;
}

// The outside services' addresses have no host until something sets one.
void NetworkManager::ResetServiceSettings()
{
    m_FacilitatorAddress = AddressZeroWithPort(50005);
    m_ConnectionTesterAddress = AddressZeroWithPort(10737);
    m_ConnectionTester.reset();
    m_ConnectionTesterStatus = -1;
    m_MaxConnections = 0;
    m_ProxyAddress = AddressZeroWithPort(10746);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

void NetworkManager::Reset()
{
    Super::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

void NetworkManager::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    SetAssetToPrefab(m_AssetToPrefab);
}

void NetworkManager::SetAssetToPrefab(const std::map<GUID, PPtr<Radir::GameObject>>& assets)
{
    if (&assets != &m_AssetToPrefab)
        m_AssetToPrefab = assets;
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset.emplace(prefab, guid);
}

void NetworkManager::CleanupBeforeDestroy()
{
    m_ConnectionTester.reset();
    if (m_Peer)
        Peer().Shutdown(0);
    m_Peer.reset();
    m_RPCBuffer.clear();
    for (PingTime* ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
    m_PingThread.WaitForExit(false);
    Super::CleanupBeforeDestroy();
}

void NetworkManager::ShutdownForQuit()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->IsQuitRequested())
        return;
    m_PingThread.WaitForExit(false);
    Disconnect(100, true);
    m_MinimumAllocatableViewIDs = 100;
    DetachNatPlugin();
    ResetServiceSettings();
}

bool NetworkManager::ResolveServerAddress(NetworkAddress& address, const std::string& hostName, const char* errorText)
{
    if (address.binaryAddress != 0 && address.IsAssigned())
        return true;
    if (NetworkAddress::FromHostName(hostName, address.port, address))
        return true;
    NetworkErrorAlways(0, "%s", errorText);
    return false;
}

void NetworkManager::SetMasterServerDiversion(const NetworkAddress& address, MasterServerPacketHandler handler)
{
    m_MasterServerAddress = address;
    m_MasterServerHandler = handler;
}

// The receive loop: every packet the peer holds, each dispatched by its id (after the timestamp
// when it carries one), then the state-update pass.
void NetworkManager::UpdateNetwork()
{
    CheckNatConnectTimeout();
    UpdateConnectionTester();
    StartQueuedPing();
    if (!m_Peer)
        return;
    TransportPacket* packet = m_MessageQueueRunning ? Peer().Receive() : nullptr;
    while (packet != nullptr)
    {
        m_Packet = packet;
        uint8_t id = packet->length() > 0 ? packet->data()[0] : 0;
        if (id == transport::kIdTimestamp)
            id = packet->length() >= 10 ? packet->data()[9] : static_cast<uint8_t>(transport::kIdTimestamp);
        if (m_MasterServerHandler != nullptr && packet->systemAddress == m_MasterServerAddress)
            m_MasterServerHandler(*packet);
        else if (packet->length() > 0)
            HandleMessage(*packet, id);
        m_Packet = nullptr;
        Peer().DeallocatePacket(packet);
        // A handler may have shut the peer down (Disconnect).
        packet = m_MessageQueueRunning && m_Peer ? Peer().Receive() : nullptr;
    }
    m_Packet = nullptr;
    if (!Peer().IsActive())
        return;
    SendStateUpdates();
}

void NetworkManager::QueuePing(PingTime& ping)
{
    ping.Retain();
    m_PingQueue.push_back(&ping);
}

void NetworkManager::StartQueuedPing()
{
    if (m_PingQueue.empty() || m_PingThread.IsRunning())
        return;
    // Joins the finished one first.
    m_PingThread.WaitForExit(false);
    PingTime* ping = m_PingQueue.front();
    m_PingQueue.pop_front();
    auto entry = [](void* record) -> void*
    {
        PingWorker(*static_cast<PingTime*>(record));
        return nullptr;
    };
    if (!m_PingThread.Run(entry, ping))
        ping->Release();
}

void NetworkManager::HandleMessage(const TransportPacket& packet, uint8_t id)
{
    const std::string sender = packet.systemAddress.ToString();
    switch (id)
    {
    case 1:
        return;
    case transport::kIdRemoteProcedureCall:
        if (const char* error = Peer().HandleRPCPacket(packet.data(), packet.length(), packet.systemAddress))
            NetworkError(0, "%s", error);
        return;
    case transport::kIdConnectionRequestAccepted:
        return HandleConnectionAccepted(packet);
    case transport::kIdNewIncomingConnection:
        if (packet.systemAddress == m_ConnectionTesterAddress)
        {
            if (m_ConnectionTester)
            {
                m_ConnectionTesterStatus = 2;
                m_ConnectionTester->ReportReachedFromOutside();
            }
        }
        else if (IsServer())
            NetworkInfo(0, "New connection established (%s)", sender.c_str());
        else
        {
            Peer().CloseConnection(packet.systemAddress, true, 0, transport::kLowPriority);
            NetworkError(0, "New incoming connection but not a server.");
        }
        return;
    case transport::kIdDisconnectionNotification:
    case transport::kIdConnectionLost:
        return HandleDisconnection(packet, id);
    case kStateUpdate:
    case kStateInitial:
        return ReceiveStateUpdate(packet, packet.systemAddress);
    case kClientInitReply:
        return CompleteClientInit(packet);
    case kClientInitRequest:
        return AcceptNewPlayer(packet, nullptr);
    case kRemoveRPCs:
        return HandleRemoveRPCs(packet);
    case transport::kIdPong:
        return HandlePong(packet);
    case transport::kIdNatTargetNotConnected:
    case transport::kIdNatTargetUnresponsive:
    case transport::kIdNatPunchthroughFailed:
    case transport::kIdNatPunchthroughSucceeded:
        return HandleNatResult(packet, id);
    case kProxyRelayedMessage:
        return HandleRelayedMessage(packet);
    case kProxyServerInit:
        return HandleProxyReply(packet);
    default:
        break;
    }
    if (id == transport::kIdConnectionAttemptFailed || id == transport::kIdAlreadyConnected
        || id == transport::kIdNoFreeIncomingConnections || id == transport::kIdRsaPublicKeyMismatch
        || id == transport::kIdConnectionBanned || id == transport::kIdInvalidPassword
        || id == transport::kIdModifiedPacket)
        return HandleConnectionFailure(packet, id);
    NetworkError(0, "Unhandled message %d from %s", packet.data()[0], sender.c_str());
}

void NetworkManager::HandleConnectionFailure(const TransportPacket& packet, uint8_t id)
{
    const std::string sender = packet.systemAddress.ToString();
    switch (id)
    {
    case transport::kIdConnectionAttemptFailed:
        NetworkErrorAlways(
            0, "The connection request to %s failed. Are you sure the server can be connected to?", sender.c_str());
        break;
    case transport::kIdAlreadyConnected:
        NetworkError(0,
            "Failed to connect to %s because this system is already connected. This can occur when the "
            "network connection is disconnected too quickly for the remote system to receive the disconnect "
            "notification, for example when using Network.Disconnect(0).",
            sender.c_str());
        break;
    case transport::kIdNoFreeIncomingConnections:
        NetworkErrorAlways(0, "The system we attempted to connect to is not accepting new connections.");
        break;
    case transport::kIdRsaPublicKeyMismatch:
        NetworkErrorAlways(0,
            "We preset an RSA public key which does not match what the system we connected to is "
            "using.");
        break;
    case transport::kIdConnectionBanned:
        NetworkErrorAlways(0, "We are banned from the system we attempted to connect to.");
        break;
    case transport::kIdInvalidPassword:
        if (packet.systemAddress == m_ProxyAddress)
            NetworkErrorAlways(0,
                "The proxy server is using a password and has refused our connection because we "
                "did not set it correctly.");
        else
            NetworkErrorAlways(0,
                "The remote system is using a password and has refused our connection because we "
                "did not set the correct password.");
        break;
    case transport::kIdModifiedPacket:
        NetworkErrorAlways(0, "A packet has been tampered with in transit.");
        return;
    }
    SendMessageToEveryone(kFailedToConnect, id);
}

int32_t NetworkManager::GetPlayerIndex(const NetworkAddress& address) const
{
    for (const NetworkPlayerRecord& record : m_Players)
    {
        if (record.address == address)
            return record.playerIndex;
    }
    return -1;
}

NetworkPlayerRecord* NetworkManager::FindPlayerRecord(const NetworkAddress& address)
{
    for (NetworkPlayerRecord& record : m_Players)
    {
        if (record.address == address)
            return &record;
    }
    return nullptr;
}

NetworkAddress NetworkManager::GetPlayerAddress(int32_t playerIndex) const
{
    for (const NetworkPlayerRecord& record : m_Players)
    {
        if (record.playerIndex == playerIndex)
            return record.address;
    }
    return NetworkAddress::Unassigned();
}

bool NetworkManager::MayReceiveGroup(const NetworkAddress& address, int32_t group)
{
    const NetworkPlayerRecord* record = FindPlayerRecord(address);
    return record != nullptr && (record->receiveGroups & (1u << (group & 31))) != 0;
}

bool NetworkManager::MaySendGroup(const NetworkAddress& address, int32_t group)
{
    const NetworkPlayerRecord* record = FindPlayerRecord(address);
    if (record == nullptr)
    {
        NetworkInfo(
            0, "NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
        return false;
    }
    return (record->sendGroups & (1u << (group & 31))) != 0;
}

bool NetworkManager::WasViewIDAllocatedByMe(const NetworkViewID& id) const
{
    return m_ViewIDAllocator.OwnerOfViewID(id) == m_PlayerID;
}

void NetworkManager::RegisterRPCName(const std::string& name, transport::RPCHandler handler)
{
    Peer().RegisterAsRemoteProcedureCall(name, handler);
}

NetworkAddress NetworkManager::GetOwnAddress() const
{
    return Peer().GetInternalID(NetworkAddress::Unassigned(), 0);
}

uint16_t NetworkManager::GetOwnPort() const
{
    return m_Peer && m_Peer->IsActive() ? GetOwnAddress().port : 0;
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    Peer().SetIncomingPassword(
        reinterpret_cast<const uint8_t*>(password.data()), static_cast<uint32_t>(password.size()));
}

std::string NetworkManager::GetPlayerIPText(int32_t playerIndex) const
{
    if (playerIndex == -2 && IsServer() && m_UseProxy)
        return m_ProxyAddress.ToString(false);
    const NetworkAddress address = GetPlayerAddress(playerIndex);
    return address.IsAssigned() ? address.ToString(false) : std::string();
}

uint16_t NetworkManager::GetPlayerPort(int32_t playerIndex) const
{
    if (playerIndex == -2 && IsServer() && m_UseProxy)
        return m_RelayPort;
    const NetworkAddress address = GetPlayerAddress(playerIndex);
    return address.IsAssigned() ? address.port : 0;
}

std::string NetworkManager::GetExternalIPText() const
{
    return Peer().GetExternalID(NetworkAddress::Unassigned()).ToString(false);
}

uint16_t NetworkManager::GetExternalPort() const
{
    return Peer().GetExternalID(NetworkAddress::Unassigned()).port;
}

std::string NetworkManager::GetPlayerGUIDText(int32_t playerIndex) const
{
    if (playerIndex == -2 && IsServer() && m_UseProxy)
        return Peer().GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    for (const NetworkPlayerRecord& record : m_Players)
    {
        if (record.playerIndex == playerIndex)
            return record.guidText;
    }
    return "0";
}

std::string NetworkManager::GetLocalGUIDText() const
{
    return Peer().GetGuidFromSystemAddress(NetworkAddress::Unassigned()).ToString();
}

void NetworkManager::SendMessageToEveryone(const NativeMessage& message, int32_t argument)
{
    MessageArgument data = MessageArgument::Int(argument);
    DispatchMessageToAllActiveGameObjects(message, data);
}

void NetworkManager::SendMessageToEveryoneNoArgument(const NativeMessage& message)
{
    MessageArgument data;
    DispatchMessageToAllActiveGameObjects(message, data);
}

void NetworkManager::RequestViewIDBatch(transport::RPCParameters* parameters)
{
    NetworkManager& manager = GetNetworkManager();
    const int32_t player = manager.GetPlayerIndex(parameters->sender);
    if (player == -1)
    {
        NetworkError(0, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const uint32_t batch = manager.m_ViewIDAllocator.AssignBatch(player);
    BitStream reply;
    reply.WriteInt32(batch);
    if (manager.Peer().RPC(kRPCReceiveViewIDBatch, &reply, transport::kHighPriority, transport::kReliableOrdered, 0,
            parameters->sender, false, nullptr))
        NetworkLog(0, "Sent batch %d of size %d to %d\n", batch, manager.m_ViewIDAllocator.GetBatchSize(), player);
    else
        NetworkError(0, "Failed to send RPC batch to client!");
}

void NetworkManager::ReceiveViewIDBatch(transport::RPCParameters* parameters)
{
    NetworkManager& manager = GetNetworkManager();
    BitStream input(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    uint32_t batch = 0;
    if (parameters->numberOfBitsOfData < 32 || !input.ReadInt32(batch) || parameters->sender != manager.m_ServerAddress)
    {
        NetworkError(0, "Failed receiving RPC batch index");
        return;
    }
    manager.m_ViewIDAllocator.AddReceivedBatch(batch);
    const uint32_t requested = manager.m_ViewIDAllocator.GetRequestedBatches();
    manager.m_ViewIDAllocator.SetRequestedBatches(requested > 0 ? requested - 1 : 0);
}
