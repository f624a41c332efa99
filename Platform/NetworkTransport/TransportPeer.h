#pragma once

#include "Platform/NetworkTransport/BitStream.h"
#include "Platform/NetworkTransport/NetworkAddress.h"
#include "Platform/NetworkTransport/ReliabilityLayer.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace transport
{
// Message ids the transport itself delivers; the application's own start at 127.
enum TransportMessageID : uint8_t
{
    kIdRemoteProcedureCall = 11,
    kIdConnectionRequestAccepted = 14,
    kIdConnectionAttemptFailed = 15,
    kIdAlreadyConnected = 16,
    kIdNewIncomingConnection = 17,
    kIdNoFreeIncomingConnections = 18,
    kIdDisconnectionNotification = 19,
    kIdConnectionLost = 20,
    // Refusals the stand-in never sends; the engine answers them all the same.
    kIdRsaPublicKeyMismatch = 21,
    kIdConnectionBanned = 22,
    kIdInvalidPassword = 23,
    kIdModifiedPacket = 26,
    kIdTimestamp = 27,
    kIdPong = 28,
    // NAT punch-through: the client's request to its facilitator, the facilitator's answers.
    kIdNatOpenRequest = 63,
    kIdNatPunchthroughSucceededAt = 64,
    kIdNatTargetNotConnected = 69,
    kIdNatTargetUnresponsive = 71,
    kIdNatPunchthroughFailed = 73,
    kIdNatPunchthroughSucceeded = 74,
    // NAT-type detection: the request to the service and its result (byte 1: the type).
    kIdNatTypeDetectionRequest = 107,
    kIdNatTypeDetectionResult = 108,
};

enum TransportPriority : uint8_t
{
    kSystemPriority = 0,
    kHighPriority = 1,
    kMediumPriority = 2,
    kLowPriority = 3,
};

struct TransportPacket
{
    NetworkAddress systemAddress;
    NetworkGUID guid;
    std::vector<uint8_t> bytes;

    const uint8_t* data() const { return bytes.data(); }
    uint32_t length() const { return static_cast<uint32_t>(bytes.size()); }
    uint32_t bitSize() const { return length() * 8; }
};

class TransportPeer;
class ConnectCookie;

// Sees every packet the peer takes before the application does; a plug-in may rewrite a packet,
// or consume it (true), in which case the application never sees it.
class TransportPlugin
{
public:
    virtual ~TransportPlugin() = default;
    virtual bool OnReceive(TransportPeer& peer, TransportPacket& packet) = 0;
};

// What a registered remote procedure receives.
struct RPCParameters
{
    const uint8_t* input;
    uint32_t numberOfBitsOfData;
    NetworkAddress sender;
    uint64_t remoteTimestamp;
    const char* functionName;
    TransportPeer* recipient;
};
using RPCHandler = void (*)(RPCParameters*);

// The transport peer: one UDP socket, the connections made over it, a small reliability layer
// per connection and named remote procedures.
//
// It has no thread of its own: the socket is read, acknowledgements and resends are made, and
// connection attempts advance inside Receive (and Update). Main thread only.
//
// Datagram kinds (first byte); integers little-endian:
// - 0xC1 connect: guid, nonce, cookie (64 bits each), password length (8 bits), password. The
//   nonce is the attempt's own random number; the cookie is 0 until the acceptor sent one.
// - 0xC9 challenge: nonce, cookie. The acceptor's answer to a request without a good cookie: it
//   keeps nothing and gives no slot until the request comes back with the cookie, which only a
//   system that receives what is sent to its address can do (ConnectCookie).
// - 0xC2 accept: nonce, guid, token (64 bits each), the address the acceptor saw (32 + 16 bits).
// - 0xC3 refuse: nonce, reason id.
//   The connecting side takes a challenge, an acceptance or a refusal only with its nonce.
// - Datagrams of a connection, both ways, carry its token after their kind: 0xC4 disconnect,
//   0xC5 data, 0xC6 acknowledgement, 0xCA keep-alive. One with another token is dropped, so a
//   third party that knows the addresses can neither end nor feed the connection.
// - 0xC7 unconnected ping (answered with 0xC8 by any active peer; a pong is delivered as 28).
// Anything else, anything short, and data from an address without a connection is dropped. A
// connection that hears nothing for the time-out is lost (20); each side sends a keep-alive when
// it has sent nothing for a quarter of it.
class TransportPeer
{
public:
    static constexpr size_t kMaxMessageSize = 60000;
    static constexpr uint32_t kMaxRPCNameLength = 256;
    static constexpr uint32_t kDefaultTimeoutMs = 10000;

    TransportPeer();
    ~TransportPeer();
    TransportPeer(const TransportPeer&) = delete;
    TransportPeer& operator=(const TransportPeer&) = delete;

    // Binds the socket; port 0 takes any free port (GetInternalID tells which). An empty bind
    // address binds every interface.
    bool Startup(uint16_t maxConnections, uint16_t port, const std::string& bindAddress = "");
    // Tells every connected system (disconnection notice), waits up to blockMs for the notices to
    // leave, then closes the socket and forgets every connection.
    void Shutdown(uint32_t blockMs, uint8_t channel = 0, TransportPriority priority = kLowPriority);
    bool IsActive() const { return m_Socket >= 0; }

    // Starts a connection attempt: attempts tries intervalMs apart. The outcome arrives as a packet
    // (14, 15, 16, 18 or 23). False when the attempt can't start.
    bool Connect(const std::string& host, uint16_t port, const uint8_t* password, uint32_t passwordLength,
        uint32_t socketIndex = 0, uint32_t attempts = 12, uint32_t intervalMs = 500);
    void CloseConnection(const NetworkAddress& address, bool sendNotification, uint8_t channel = 0,
        TransportPriority priority = kLowPriority);
    bool IsConnected(
        const NetworkAddress& address, bool includeInProgress = false, bool includeDisconnecting = false) const;
    uint16_t NumberOfConnections() const;

    // Sends to address, or with broadcast to every connected system except address.
    bool Send(const BitStream& stream, TransportPriority priority, TransportReliability reliability, uint8_t channel,
        const NetworkAddress& address, bool broadcast);
    bool Send(const uint8_t* data, size_t length, TransportPriority priority, TransportReliability reliability,
        uint8_t channel, const NetworkAddress& address, bool broadcast);

    // The next received packet, or null. Hand it back with DeallocatePacket.
    TransportPacket* Receive();
    void DeallocatePacket(TransportPacket* packet);
    // Reads the socket and runs timers without taking a packet.
    void Update();

    // Remote procedures. A call travels as id 11 (after 27 and the time when timestamped): the
    // name, a 32-bit bit count (network order), the parameter bits.
    void RegisterAsRemoteProcedureCall(const std::string& name, RPCHandler handler);
    void UnregisterAsRemoteProcedureCall(const std::string& name);
    bool RPC(const std::string& name, const BitStream* parameters, TransportPriority priority,
        TransportReliability reliability, uint8_t channel, const NetworkAddress& address, bool broadcast,
        const uint64_t* includedTimestamp);
    // The same call for a system reached through a relay: sent to relay, prefixed with relayID and
    // the target's address (complement of its IPv4 address, port; both little-endian).
    bool RPC(const std::string& name, const BitStream* parameters, TransportPriority priority,
        TransportReliability reliability, uint8_t channel, const NetworkAddress& relay, uint8_t relayID,
        const NetworkAddress& target, const uint64_t* includedTimestamp);
    // Runs the handler of an RPC packet; the error text, or null when it ran.
    const char* HandleRPCPacket(const uint8_t* data, uint32_t length, const NetworkAddress& sender);

    NetworkAddress GetInternalID(const NetworkAddress& address = NetworkAddress::Unassigned(), int index = 0) const;
    // This peer's address as the given connected system saw it (for the unassigned address, as the
    // first connection saw it); the unassigned address when unknown.
    NetworkAddress GetExternalID(const NetworkAddress& address) const;
    NetworkGUID GetMyGUID() const { return m_GUID; }
    NetworkGUID GetGuidFromSystemAddress(const NetworkAddress& address) const;

    // An unconnected ping; a reply arrives as a pong packet (28) from the address.
    bool Ping(const NetworkAddress& address);
    // Plug-ins see received packets in attach order; the peer does not own them.
    void AttachPlugin(TransportPlugin* plugin);
    void DetachPlugin(TransportPlugin* plugin);
    bool IsPluginAttached(const TransportPlugin* plugin) const;

    void SetIncomingPassword(const uint8_t* password, uint32_t length);
    const std::string& GetIncomingPassword() const { return m_IncomingPassword; }
    // The idle time after which a connection counts as lost, for every connection.
    void SetTimeoutTime(uint32_t timeoutMs) { m_TimeoutMs = timeoutMs > 0 ? timeoutMs : 1; }
    uint32_t GetTimeoutTime() const { return m_TimeoutMs; }
    void SetOccasionalPing(bool enabled) { m_OccasionalPing = enabled; }
    bool GetOccasionalPing() const { return m_OccasionalPing; }

    // Milliseconds of the monotonic clock; timestamps on the wire use it.
    static uint64_t GetTime();

private:
    struct Connection;

    void ReadSocket();
    void RunTimers();
    // Takes the datagram's bytes as scratch: the token of a connection's datagram is cut out.
    void HandleDatagram(uint8_t* data, size_t length, const NetworkAddress& from);
    void HandleConnectRequest(const uint8_t* data, size_t length, const NetworkAddress& from);
    // The connection attempt to from whose nonce the answer carries, or null.
    Connection* FindAttempt(const uint8_t* data, const NetworkAddress& from) const;
    void HandleChallenge(const uint8_t* data, size_t length, const NetworkAddress& from);
    void HandleAccept(const uint8_t* data, size_t length, const NetworkAddress& from);
    void HandleRefusal(const uint8_t* data, size_t length, const NetworkAddress& from);
    void HandleData(Connection& connection, const uint8_t* data, size_t length);
    uint32_t GetKeepAliveIntervalMs() const { return m_TimeoutMs / 4; }
    bool WriteRPCMessage(BitStream& message, const std::string& name, const BitStream* parameters,
        const uint64_t* includedTimestamp) const;
    void SendDatagram(const NetworkAddress& to, const uint8_t* data, size_t length);
    // A frame of a connection (kind first), sent with the connection's token.
    void SendConnected(Connection& connection, const uint8_t* frame, size_t length);
    void SendConnectRequest(const Connection& connection);
    void Deliver(const NetworkAddress& from, const NetworkGUID& guid, std::vector<uint8_t> bytes);
    void DeliverNotice(const NetworkAddress& from, const NetworkGUID& guid, uint8_t id);
    Connection* FindConnection(const NetworkAddress& address) const;
    void RemoveConnection(const NetworkAddress& address);

    int m_Socket = -1;
    uint16_t m_MaxConnections = 0;
    NetworkAddress m_BoundAddress;
    NetworkGUID m_GUID;
    std::string m_IncomingPassword;
    std::unique_ptr<ConnectCookie> m_Cookie;
    uint32_t m_TimeoutMs = kDefaultTimeoutMs;
    bool m_OccasionalPing = false;
    std::map<NetworkAddress, std::unique_ptr<Connection>> m_Connections;
    std::deque<std::unique_ptr<TransportPacket>> m_Received;
    std::map<std::string, RPCHandler> m_RPCHandlers;
    std::vector<TransportPlugin*> m_Plugins;
    std::string m_RPCError;
};
} // namespace transport
