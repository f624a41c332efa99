#pragma once

#include "Platform/NetworkTransport/BitStream.h"
#include "Platform/NetworkTransport/NatPunchthroughClient.h"
#include "Platform/NetworkTransport/TransportPeer.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/LegacyNetwork/GUID.h"
#include "Runtime/LegacyNetwork/NetworkViewID.h"
#include "Runtime/LegacyNetwork/ViewIDAllocator.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct NativeMessage;
class ConnectionTester;
class PingTime;
class NetworkView;

// One connection, in connection order.
struct NetworkPlayerRecord
{
    int32_t playerIndex = -1;
    int32_t slotIndex = -1;
    transport::NetworkAddress address;
    uint32_t receiveGroups = 0xFFFFFFFFu;
    uint32_t sendGroups = 0xFFFFFFFFu;
    bool disconnected = false;
    bool relayed = false;
    std::string guidText;
};

// A buffered RPC that players joining later receive.
struct RPCBufferEntry
{
    std::string name;
    NetworkViewID viewID;
    int32_t senderPlayer = -1;
    int32_t group = 0;
    std::unique_ptr<transport::BitStream> parameters;
};

// The legacy multiplayer layer's global manager (slot 13): the transport peer through which the
// game is a server or a client, the player records and their slots, the RPC buffer and the
// view-id batches. Once a frame it takes every received packet and dispatches it by message id,
// then runs the state-update pass at the send rate. Connection events reach scripts as messages
// to every active game object. Main thread only.
class NetworkManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(NetworkManager, GlobalGameManager, 149)

public:
    enum PeerType : int32_t
    {
        kDisconnected = 0,
        kServer = 1,
        kClient = 2,
    };

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    bool IgnoreInReferenceCollection() const override { return true; }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void NetworkOnApplicationQuit() override { ShutdownForQuit(); }
    void NetworkUpdate() override { UpdateNetwork(); }
    void ShutdownForQuit();
    void UpdateNetwork();
    void HandleMessage(const transport::TransportPacket& packet, uint8_t id);

    // Queries.
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    int32_t GetPeerType() const { return m_PeerType; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    float GetLastSendTime() const { return m_LastSendTime; }
    uint32_t GetSendGroups() const { return m_SendGroups; }
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    bool GetUseNat() const { return m_UseNat; }
    bool GetUseProxy() const { return m_UseProxy; }
    transport::TransportPeer& GetPeer() { return Peer(); }
    const ViewIDAllocator& GetViewIDAllocator() const { return m_ViewIDAllocator; }
    int32_t GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    const transport::NetworkAddress& GetServerAddress() const { return m_ServerAddress; }
    const std::map<GUID, PPtr<Radir::GameObject>>& GetAssetToPrefab() const { return m_AssetToPrefab; }
    const std::map<PPtr<Radir::GameObject>, GUID>& GetPrefabToAsset() const { return m_PrefabToAsset; }
    // The prefabs remote peers may instantiate, by asset; the reverse map follows.
    void SetAssetToPrefab(const std::map<GUID, PPtr<Radir::GameObject>>& assets);
    const std::list<RPCBufferEntry>& GetRPCBuffer() const { return m_RPCBuffer; }

    int32_t GetConnectionCount() const { return static_cast<int32_t>(m_Players.size()); }
    std::vector<NetworkPlayerRecord> GetPlayerList() const { return m_Players; }
    int32_t GetPlayerIndex(const transport::NetworkAddress& address) const;
    NetworkPlayerRecord* FindPlayerRecord(const transport::NetworkAddress& address);
    transport::NetworkAddress GetPlayerAddress(int32_t playerIndex) const;
    bool MayReceiveGroup(const transport::NetworkAddress& address, int32_t group);
    bool MaySendGroup(const transport::NetworkAddress& address, int32_t group);
    bool WasViewIDAllocatedByMe(const NetworkViewID& id) const;
    int32_t GetViewIDOwner(const NetworkViewID& id) const { return m_ViewIDAllocator.OwnerOfViewID(id); }
    const std::vector<uint32_t>& GetUsedPlayerSlots() const { return m_UsedPlayerSlots; }
    uint32_t GetUsedPlayerSlotCount() const { return m_UsedPlayerSlotCount; }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    const transport::NetworkAddress& GetProxyAddress() const { return m_ProxyAddress; }

    // Views. Each list node is unlinked from whatever list holds it first.
    NetworkView* ViewIDToNetworkView(const NetworkViewID& id);
    void AddSynchronizedView(ListNode<NetworkView>& node) { m_SynchronizedViews.push_back(node); }
    void AddNonSynchronizedView(ListNode<NetworkView>& node) { m_NonSynchronizedViews.push_back(node); }
    void RegisterView(ListNode<NetworkView>& node) { m_AllViews.push_back(node); }
    const List<NetworkView>& GetSynchronizedViews() const { return m_SynchronizedViews; }
    const List<NetworkView>& GetNonSynchronizedViews() const { return m_NonSynchronizedViews; }
    const List<NetworkView>& GetAllViews() const { return m_AllViews; }

    // RPC forwarding on a server: relayed to the other players by mode, buffered when asked.
    // The streams hold the whole call (view id and mode bits first).
    void ForwardReceivedRPC(const std::string& name, int32_t mode, const NetworkViewID& viewID, int32_t group,
        uint64_t timestamp, const transport::NetworkAddress& sender, const transport::BitStream& parameters);
    void BroadcastRPC(const std::string& name, const transport::BitStream& parameters,
        transport::TransportPriority priority, const transport::NetworkAddress& excluded, const uint64_t* timestamp,
        int32_t group);
    void RelayRPCToPlayer(const std::string& name, const transport::BitStream& parameters, int32_t playerIndex);
    // At most kMaxBufferedRPCs entries; later ones are refused with an error.
    void AddRPCToBuffer(const std::string& name, int32_t senderPlayer, const NetworkViewID& viewID, int32_t group,
        const transport::BitStream& parameters);
    // Removes the entries in the mask's groups, of the view (all zero: any) and the sender (-1: any);
    // a client asks its server with message 130 instead.
    void RemoveRPCs(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask);
    static constexpr size_t kMaxBufferedRPCs = 4096;

    // Instantiation and destruction on behalf of a remote peer.
    Object* InstantiateFromRPC(
        transport::BitStream& stream, const transport::NetworkAddress& sender, uint64_t timestamp);
    NetworkViewID AllocateSceneViewID();
    NetworkViewID ValidateSceneViewID(const NetworkView& view, const NetworkViewID& id);

    // Transport.
    void RegisterRPCName(const std::string& name, transport::RPCHandler handler);
    uint64_t GetTimestamp() const { return transport::TransportPeer::GetTime(); }
    transport::NetworkAddress GetOwnAddress() const;
    uint16_t GetOwnPort() const;
    bool HasIncomingPassword() const { return m_Peer && !m_Peer->GetIncomingPassword().empty(); }
    void SetIncomingPassword(const std::string& password);

    // Player queries behind the script calls of NetworkPlayer.
    std::string GetPlayerIPText(int32_t playerIndex) const;
    uint16_t GetPlayerPort(int32_t playerIndex) const;
    std::string GetExternalIPText() const;
    uint16_t GetExternalPort() const;
    std::string GetPlayerGUIDText(int32_t playerIndex) const;
    std::string GetLocalGUIDText() const;

    // Starting a server is not one of the script API's operations; programs and tests start one
    // here: the peer on the port (0: any free one) with the connection limit, player 0, every
    // group sent. An empty bind address binds every interface.
    bool InitializeServer(int32_t connections, uint16_t port, const std::string& bindAddress = "");
    // The direct form: starts the client peer when needed, then the attempt. 0, or -3 when the
    // transport refuses to start it.
    int32_t Connect(const std::string& host, uint16_t port, const std::string& password);
    void Disconnect(uint32_t blockMs, bool resetParameters);

    // Connections and players.
    void AcceptNewPlayer(const transport::TransportPacket& packet, const transport::NetworkAddress* relayedAddress);
    int32_t AcquirePlayerSlot();
    void CompleteClientInit(const transport::TransportPacket& packet);
    void ClientLostServer(uint8_t id);
    void RemovePlayer(const transport::NetworkAddress& address);
    void ReceiveStateUpdate(const transport::TransportPacket& packet, const transport::NetworkAddress& sender);
    void SendBufferedRPCs(const NetworkPlayerRecord& player);

    // Packets from the master server go to it instead of the dispatch; the master-server interface
    // installs this while it has an address.
    using MasterServerPacketHandler = void (*)(const transport::TransportPacket& packet);
    void SetMasterServerDiversion(const transport::NetworkAddress& address, MasterServerPacketHandler handler);
    // A master-server redirect: the facilitator moves (reconnected when the old one was connected),
    // and the old master server's disconnection is expected.
    void ChangeFacilitatorAddress(const transport::NetworkAddress& address);
    void SetOldMasterServerAddress(const transport::NetworkAddress& address) { m_OldMasterServerAddress = address; }

    // Pings run one at a time on their own thread, in queue order; the queue takes a reference.
    void QueuePing(PingTime& ping);
    bool IsPingRunning() const { return m_PingThread.IsRunning(); }

    // An outside service's address: one without its IPv4 part takes the host name's address; an
    // empty name or a failed lookup logs the error text. An address already set is left alone.
    static bool ResolveServerAddress(
        transport::NetworkAddress& address, const std::string& hostName, const char* errorText);
    // The relay proxy, NAT punch-through and the connection tester. Their outside hosts are
    // settings without a host by default (0.0.0.0): nothing is contacted until one is set.
    void SetUseProxy(bool use) { m_UseProxy = use; }
    void SetProxyAddress(const transport::NetworkAddress& address) { m_ProxyAddress = address; }
    // Spoken to the proxy when connecting; never logged.
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    // Resolved into an unset proxy address before connecting; empty by default.
    void SetRelayProxyHost(const std::string& host) { m_RelayProxyHost = host; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    void SetFacilitatorAddress(const transport::NetworkAddress& address) { m_FacilitatorAddress = address; }
    const transport::NetworkAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SetConnectionTesterAddress(const transport::NetworkAddress& address) { m_ConnectionTesterAddress = address; }
    // Connects to the server with the GUID through punch-through at the facilitator: the plug-in
    // is attached, the facilitator connected. 0, or -3 without a facilitator or when the attempt
    // can't start.
    int32_t ConnectThroughNat(const transport::NetworkGUID& server, const std::string& password);
    bool IsNatPluginAttached() const { return m_Peer && m_Peer->IsPluginAttached(&m_NatPunchthroughClient); }
    const transport::NetworkGUID& GetServerGUID() const { return m_ServerGUID; }
    // Tries a NAT target's internal addresses directly: pings each, the first pong connects; no
    // pong within 6 whole seconds fails with -5.
    void ConnectInternally(const std::vector<transport::NetworkAddress>& addresses, const std::string& password);
    bool IsNatConnectPending() const { return m_NatConnectPending; }
    // Starts a connection test (mode 1: NAT type; else the service connects back) and answers the
    // latest result; -2 when the tester's address has no host.
    int32_t TestConnection(int32_t mode);
    int32_t GetConnectionTesterStatus() const { return m_ConnectionTesterStatus; }
    const ConnectionTester* GetConnectionTester() const { return m_ConnectionTester.get(); }
    // Whole seconds of the time manager's real time.
    static int64_t GetWholeSeconds();

    static void SendMessageToEveryone(const NativeMessage& message, int32_t argument);
    static void SendMessageToEveryoneNoArgument(const NativeMessage& message);

private:
    transport::TransportPeer& Peer() const;
    void ResetServiceSettings();
    void HandleConnectionAccepted(const transport::TransportPacket& packet);
    void HandleDisconnection(const transport::TransportPacket& packet, uint8_t id);
    void HandleConnectionFailure(const transport::TransportPacket& packet, uint8_t id);
    // Relay proxy and NAT punch-through (NetworkManagerRelay.cpp).
    int32_t ConnectThroughProxy(const std::string& host, uint16_t port, const std::string& password);
    bool ConnectToProxy();
    bool HandleRelayConnectionAccepted(const transport::TransportPacket& packet);
    void HandleRelayedMessage(const transport::TransportPacket& packet);
    void HandleProxyReply(const transport::TransportPacket& packet);
    void HandleNatResult(const transport::TransportPacket& packet, uint8_t id);
    void HandlePong(const transport::TransportPacket& packet);
    bool HandleFacilitatorLoss(const transport::NetworkAddress& sender);
    void CheckNatConnectTimeout();
    void DetachNatPlugin();
    void UpdateConnectionTester();
    bool SendRPCToPlayer(const std::string& name, const transport::BitStream& parameters,
        transport::TransportPriority priority, const NetworkPlayerRecord& player, const uint64_t* timestamp);
    void SendStateUpdates();
    void StartQueuedPing();
    static void ReceiveViewIDBatch(transport::RPCParameters* parameters);
    static void NetworkInstantiateRPC(transport::RPCParameters* parameters);
    static void NetworkDestroyRPC(transport::RPCParameters* parameters);
    void HandleRemoveRPCs(const transport::TransportPacket& packet);
    bool SenderOwnsInstantiatedIDs(transport::BitStream& stream, const transport::NetworkAddress& sender) const;
    void InvokeNetworkInstantiate(
        const std::vector<Radir::Component*>& components, const transport::NetworkAddress& sender, uint64_t timestamp);
    static void RequestViewIDBatch(transport::RPCParameters* parameters);

    int32_t m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    std::map<GUID, PPtr<Radir::GameObject>> m_AssetToPrefab;
    std::map<PPtr<Radir::GameObject>, GUID> m_PrefabToAsset;
    // Made on first use (Peer).
    mutable std::unique_ptr<transport::TransportPeer> m_Peer;
    const transport::TransportPacket* m_Packet = nullptr;
    transport::BitStream m_BitStream;
    bool m_MessageQueueRunning = true;
    int32_t m_PeerType = kDisconnected;
    int32_t m_PlayerID = -1;
    int32_t m_HighestPlayerID = 0;
    int32_t m_MinimumAllocatableViewIDs = 100;
    float m_LastSendTime = -1.0f;
    uint32_t m_LevelPrefix = 0;
    uint32_t m_SendGroups = 0;
    transport::NetworkAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<NetworkPlayerRecord> m_Players;
    // Player slots in use: a growable bit set of 32-bit words.
    std::vector<uint32_t> m_UsedPlayerSlots;
    uint32_t m_UsedPlayerSlotCount = 0;
    std::list<RPCBufferEntry> m_RPCBuffer;
    ViewIDAllocator m_ViewIDAllocator;
    bool m_UseNat = false;
    mutable transport::NatPunchthroughClient m_NatPunchthroughClient;
    transport::NetworkGUID m_ServerGUID;
    transport::NetworkAddress m_FacilitatorAddress;
    transport::NetworkAddress m_OldFacilitatorAddress;
    transport::NetworkAddress m_OldMasterServerAddress;
    bool m_NatConnectPending = false;
    int64_t m_NatConnectStart = 0;
    // The internal addresses pinged: only their pongs end the attempt.
    std::vector<transport::NetworkAddress> m_NatPingedAddresses;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    transport::NetworkAddress m_ConnectionTesterAddress;
    int32_t m_ConnectionTesterStatus = -1;
    int32_t m_MaxConnections = 0;
    transport::NetworkAddress m_ProxyAddress;
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    std::string m_RelayProxyHost;
    uint16_t m_RelayPort = 0;
    transport::NetworkAddress m_MasterServerAddress;
    MasterServerPacketHandler m_MasterServerHandler = nullptr;
    List<NetworkView> m_SynchronizedViews;
    List<NetworkView> m_NonSynchronizedViews;
    List<NetworkView> m_AllViews;
    std::deque<PingTime*> m_PingQueue;
    Thread m_PingThread;
};

NetworkManager& GetNetworkManager();
NetworkManager* GetNetworkManagerPtr();

template<class TransferFunction> void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}
