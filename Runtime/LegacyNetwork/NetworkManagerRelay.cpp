// The network manager's paths through outside services: the relay proxy (connecting through it,
// registering a server with it, the messages it relays and the RPCs sent through it), NAT
// punch-through at a facilitator with the direct attempt at a target's internal addresses, and
// the connection tester's poll. Every outside host is a setting without a host by default.
#include "Runtime/LegacyNetwork/ConnectionTester.h"
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

using transport::BitStream;
using transport::NetworkAddress;
using transport::TransportPacket;

namespace
{
// Compared with a difference of whole seconds, so the limit has passed only when the difference
// reaches 6.
constexpr int64_t kNatConnectTimeoutSeconds = 5;
// One byte of message id and six bytes for the client's address come before the relayed message.
constexpr uint32_t kRelayHeaderBytes = 7;

// Tells a configured service from one left without a host, so that callers can report a missing
// setting instead of trying to connect to address 0.
bool HasHost(const NetworkAddress& address)
{
    return address.binaryAddress != 0 && address.IsAssigned();
}
} // namespace

// Real time rounded down, so 12.9 gives 12. Without a time manager it is 0.
int64_t NetworkManager::GetWholeSeconds()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<int64_t>(std::floor(time->GetRealtime())) : 0;
}

// Resolves the proxy's host, starts the peer if needed and requests the connection. True means
// only that the attempt has begun; the init message is sent from HandleRelayConnectionAccepted
// once the proxy accepts.
bool NetworkManager::ConnectToProxy()
{
    if (!ResolveServerAddress(m_ProxyAddress, m_RelayProxyHost,
            "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a "
            "server."))
        return false;
    // A peer that is already running is used as it is; one started here needs room for just the
    // proxy's connection.
    const bool started = Peer().IsActive() || Peer().Startup(1, 0);
    // An empty password is passed as null with length 0.
    const uint8_t* bytes = m_ProxyPassword.empty() ? nullptr : reinterpret_cast<const uint8_t*>(m_ProxyPassword.data());
    if (started
        && Peer().Connect(m_ProxyAddress.ToString(false), m_ProxyAddress.port, bytes,
            static_cast<uint32_t>(m_ProxyPassword.size()), 0, 12, 500))
        return true;
    NetworkErrorAlways(0, "Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
    return false;
}

// Returns 0 once the attempt at the proxy has begun and -2 if it could not. The server itself is
// not contacted from here: its address and password are stored and go to the proxy in the client
// init message after the connection is accepted.
int32_t NetworkManager::ConnectThroughProxy(const std::string& host, uint16_t port, const std::string& password)
{
    if (!ConnectToProxy())
        return -2;
    NetworkInfo(0, "Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
    // If the text is not an address the member is cleared, so that no address from an earlier
    // connection is sent to the proxy.
    if (!NetworkAddress::FromString(host, port, m_ServerAddress))
        m_ServerAddress = NetworkAddress::Unassigned();
    if (!password.empty())
        m_ServerPassword = password;
    NetworkInfo(0, "Running as client. No player ID set yet.");
    return 0;
}

// The accepted connections that are not a plain client's: the facilitator's and the proxy's.
bool NetworkManager::HandleRelayConnectionAccepted(const TransportPacket& packet)
{
    // True means the connection was dealt with here, false that the caller should treat it as a
    // direct one. The facilitator is tested first, then a server's proxy; what remains is a
    // client, which belongs here only if it uses the proxy.
    const NetworkAddress& sender = packet.systemAddress;
    const std::string senderText = sender.ToString();
    if (sender == m_FacilitatorAddress && (IsServer() || m_UseNat))
    {
        NetworkInfo(0, "Connected to facilitator at %s\n", senderText.c_str());
        // A server only needs the connection to stay open so that clients can find it; a client
        // goes on to ask for the punch-through.
        if (IsServer())
            return true;
        const std::string facilitator = m_FacilitatorAddress.ToString().substr(0, 32);
        NetworkInfo(
            0, "Doing NAT punch through to %s using %s\n", m_ServerGUID.ToString().c_str(), facilitator.c_str());
        // The target is named by its GUID because the client does not know its address yet. The
        // outcome comes back through HandleNatResult.
        m_NatPunchthroughClient.OpenNAT(Peer(), m_ServerGUID, m_FacilitatorAddress);
        return true;
    }
    if (sender == m_ProxyAddress && IsServer())
    {
        if (!m_UseProxy)
        {
            NetworkErrorAlways(0, "Connected to proxy server but proxy support not enabled.");
            return true;
        }
        // The proxy answers this request with the port it relays on, which HandleProxyReply
        // receives.
        m_BitStream.Reset();
        NetworkMessages::WriteProxyServerInit(m_BitStream);
        if (Peer().Send(m_BitStream, transport::kHighPriority, transport::kReliableOrdered, 0, m_ProxyAddress, false))
            NetworkInfo(0, "Sending init req. to proxy server at %s", m_ProxyAddress.ToString().c_str());
        else
            NetworkErrorAlways(0, "Failed to send server init to proxy server.");
        return true;
    }
    if (!m_UseProxy)
        return false;
    m_BitStream.Reset();
    NetworkInfo(0, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
    // The proxy is told which server is meant, since the client's only connection is to the proxy.
    NetworkMessages::WriteProxyClientInit(m_BitStream, m_ServerAddress, m_ServerPassword, m_UseNat);
    if (!Peer().Send(m_BitStream, transport::kHighPriority, transport::kReliableOrdered, 0, m_ProxyAddress, false))
        NetworkErrorAlways(0, "Failed to send client init to server.");
    NetworkInfo(0, "Connected to %s\n", senderText.c_str());
    return true;
}

// A client's message as the proxy delivers it: 135, the client's address, the message at byte 7.
void NetworkManager::HandleRelayedMessage(const TransportPacket& packet)
{
    // Anyone else could speak for any address, and would become the proxy below.
    if (!m_UseProxy || !IsServer() || packet.systemAddress != m_ProxyAddress)
    {
        NetworkError(0, "Relayed message from %s ignored: it did not come from the relay proxy in use",
            packet.systemAddress.ToString().c_str());
        return;
    }
    m_ProxyAddress = packet.systemAddress;
    BitStream stream(packet.data(), packet.length());
    stream.IgnoreBytes(1);
    NetworkAddress client;
    // A length of exactly 7 is refused too: at least one byte must follow the header, as inner[0]
    // is read and innerLength - 1 is computed below.
    if (packet.length() <= kRelayHeaderBytes || !NetworkMessages::ReadAddress(stream, client))
    {
        NetworkError(0, "Malformed relayed message from %s", packet.systemAddress.ToString().c_str());
        return;
    }
    const uint8_t* inner = packet.data() + kRelayHeaderBytes;
    const uint32_t innerLength = packet.length() - kRelayHeaderBytes;
    uint8_t id = inner[0];
    // A timestamped message starts with its marker byte and 8 bytes of time, so the real id is at
    // 1 + 8 = 9 and needs at least 10 bytes. A shorter one keeps the marker as its id and ends in
    // the default case.
    if (id == transport::kIdTimestamp)
        id = innerLength >= 10 ? inner[9] : static_cast<uint8_t>(transport::kIdTimestamp);
    TransportPacket relayed;
    // The inner message is repacked under the client's address, so the handlers below attribute it
    // to the client and not to the proxy that delivered it.
    relayed.systemAddress = client;
    relayed.guid = packet.guid;
    relayed.bytes.assign(inner, inner + innerLength);
    const std::string clientText = client.ToString();
    switch (id)
    {
    case transport::kIdRemoteProcedureCall:
        // A non-null result is the text of the error.
        if (const char* error = Peer().HandleRPCPacket(inner, innerLength, client))
            NetworkError(0, "Error receiving proxy RPC: %s", error);
        return;
    case kStateUpdate:
    case kStateInitial:
        NetworkLog(0, "State update from client %s, through proxy", clientText.c_str());
        return ReceiveStateUpdate(relayed, client);
    case kClientInitRequest:
    {
        uint32_t proxyVersion = 0;
        BitStream request(inner, innerLength);
        request.IgnoreBytes(1);
        if (!request.ReadRawUInt32(proxyVersion))
        {
            NetworkError(0, "Malformed relayed message from %s", packet.systemAddress.ToString().c_str());
            return;
        }
        NetworkLog(0, "Proxy version %d", static_cast<int32_t>(proxyVersion));
        // The init request without the proxy's version; the reply goes to the proxy.
        relayed.systemAddress = packet.systemAddress;
        // Drops the 4 version bytes after the id so that the request has the layout of a direct
        // one: a 12 byte message becomes 8 bytes, with the id followed at once by the client's own
        // fields.
        relayed.bytes.erase(
            relayed.bytes.begin() + 1, relayed.bytes.begin() + 1 + std::min<size_t>(4, innerLength - 1));
        // The packet now carries the proxy's address, so the client's own address is handed over
        // separately.
        return AcceptNewPlayer(relayed, &client);
    }
    case transport::kIdDisconnectionNotification:
        // The player index is looked up for the log before RemovePlayer takes the player out.
        NetworkInfo(0, "A proxied client has disconnected from this server. Player ID %d, IP %s",
            GetPlayerIndex(client), clientText.c_str());
        return RemovePlayer(client);
    default:
        NetworkError(0, "Unhandled relayed message %d from %s", id, packet.systemAddress.ToString().c_str());
    }
}

// Ends the server's registration with the proxy. Scripts get kServerInitialized in both outcomes,
// with -1 if no relay port was available and -2 if the relay is in use; a malformed or foreign
// reply sends nothing.
void NetworkManager::HandleProxyReply(const TransportPacket& packet)
{
    if (packet.systemAddress != m_ProxyAddress)
    {
        NetworkError(0, "Proxy reply from %s ignored: not the relay proxy", packet.systemAddress.ToString().c_str());
        return;
    }
    BitStream stream(packet.data(), packet.length());
    stream.IgnoreBytes(1);
    NetworkMessages::ProxyReply reply;
    if (!NetworkMessages::ReadProxyReply(stream, reply))
    {
        NetworkError(0, "Malformed proxy reply from %s", packet.systemAddress.ToString().c_str());
        return;
    }
    NetworkLog(0, "Proxy version %d", static_cast<int32_t>(reply.proxyVersion));
    // Port 0 is the proxy's way of saying that it has none to give. The server still counts as
    // initialized, and m_RelayPort is left as it was.
    if (reply.relayPort == 0)
    {
        NetworkLog(0, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendMessageToEveryone(kServerInitialized, -1);
        return;
    }
    m_RelayPort = reply.relayPort;
    NetworkLog(0, "Successfully initialized relay service from proxy server. Using port %u.", m_RelayPort);
    SendMessageToEveryone(kServerInitialized, -2);
}

// A relayed player has no connection of its own here, so the call goes to the proxy with the
// player's address attached as its destination. Other players are sent to directly, with the same
// priority and reliable ordering.
bool NetworkManager::SendRPCToPlayer(const std::string& name, const BitStream& parameters,
    transport::TransportPriority priority, const NetworkPlayerRecord& player, const uint64_t* timestamp)
{
    if (player.relayed)
        return Peer().RPC(name, &parameters, priority, transport::kReliableOrdered, 0, m_ProxyAddress,
            kProxyRelayToClient, player.address, timestamp);
    return Peer().RPC(name, &parameters, priority, transport::kReliableOrdered, 0, player.address, false, timestamp);
}

// Starts the first leg only. When the facilitator accepts, the punch-through is requested; when
// that succeeds, HandleNatResult connects to the server with the password stored here. Returns 0
// when started and -3 when the facilitator is unset or cannot be contacted.
int32_t NetworkManager::ConnectThroughNat(const transport::NetworkGUID& server, const std::string& password)
{
    if (!HasHost(m_FacilitatorAddress))
    {
        NetworkErrorAlways(0, "The NAT facilitator's address is not set.");
        return -3;
    }
    // Two connections: the facilitator's, kept, and the target's.
    const bool started = Peer().IsActive() || Peer().Startup(2, 0);
    if (!started
        || !Peer().Connect(m_FacilitatorAddress.ToString(false), m_FacilitatorAddress.port, nullptr, 0, 0, 12, 500))
    {
        NetworkErrorAlways(0, "Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
        return -3;
    }
    Peer().AttachPlugin(&m_NatPunchthroughClient);
    // This flag is what makes HandleRelayConnectionAccepted recognize the facilitator on a client,
    // and what tells DetachNatPlugin that there is a plugin to detach.
    m_UseNat = true;
    m_ServerGUID = server;
    m_ServerPassword = password;
    NetworkInfo(0, "Running as client. No player ID set yet.");
    return 0;
}

// Pings every candidate at once and connects to none yet: the first pong from one of them decides
// which address HandlePong connects to.
void NetworkManager::ConnectInternally(const std::vector<NetworkAddress>& addresses, const std::string& password)
{
    if (Peer().IsActive() || Peer().Startup(1, 0))
    {
        for (const NetworkAddress& address : addresses)
            Peer().Ping(address);
    }
    // Recorded even if the peer could not start. No pong arrives then, and the timeout reports the
    // failure like any other.
    m_NatPingedAddresses = addresses;
    m_ServerPassword = password;
    m_NatConnectPending = true;
    m_NatConnectStart = GetWholeSeconds();
}

void NetworkManager::DetachNatPlugin()
{
    // Attaching and setting the flag go together, so clearing it makes a second call do nothing.
    if (!m_UseNat)
        return;
    m_UseNat = false;
    if (m_Peer)
        m_Peer->DetachPlugin(&m_NatPunchthroughClient);
}

// The failures come first, each ending in the switch; any other id falls through as a success. The
// side that started the punch-through then connects, and the other side waits for that connection.
void NetworkManager::HandleNatResult(const TransportPacket& packet, uint8_t id)
{
    BitStream stream(packet.data(), packet.length());
    stream.IgnoreBytes(1);
    const std::string facilitator = m_FacilitatorAddress.ToString();
    uint64_t target = 0xFFFFFFFFFFFFFFFFull;
    switch (id)
    {
    case transport::kIdNatTargetNotConnected:
        stream.ReadRawUInt64(target);
        NetworkErrorAlways(0, "NAT target %s not connected to NAT facilitator %s\n", std::to_string(target).c_str(),
            facilitator.c_str());
        return SendMessageToEveryone(kFailedToConnect, id);
    case transport::kIdNatTargetUnresponsive:
        stream.ReadRawUInt64(target);
        NetworkErrorAlways(0, "Connection to target %s lost\n", std::to_string(target).c_str());
        return SendMessageToEveryone(kFailedToConnect, id);
    case transport::kIdNatPunchthroughFailed:
    {
        bool initiatedHere = false;
        // Only the side that started the attempt was trying to connect, so only it tells scripts
        // about the failure. The receiving side just logs it.
        if (stream.ReadBit(initiatedHere) && initiatedHere)
        {
            NetworkErrorAlways(
                0, "Initiating NAT punchthrough attempt to target %s failed\n", packet.guid.ToString().c_str());
            return SendMessageToEveryone(kFailedToConnect, id);
        }
        NetworkErrorAlways(
            0, "Receiving NAT punchthrough attempt from target %s failed\n", packet.guid.ToString().c_str());
        return;
    }
    default:
        break;
    }
    const std::string sender = packet.systemAddress.ToString();
    // The byte after the id is nonzero on the side that started the punch-through. A packet too
    // short to hold it is taken as the accepting side, which makes no connection of its own.
    if (packet.length() < 2 || packet.data()[1] == 0)
    {
        NetworkInfo(0, "Successfully accepted NAT punchthrough connection from %s\n", sender.c_str());
        return;
    }
    NetworkInfo(0, "Successfully performed NAT punchthrough to %s\n", sender.c_str());
    // The address the punch-through opened becomes the server's address; until now the client knew
    // only its GUID.
    m_ServerAddress = packet.systemAddress;
    const uint8_t* bytes
        = m_ServerPassword.empty() ? nullptr : reinterpret_cast<const uint8_t*>(m_ServerPassword.data());
    if (!Peer().Connect(m_ServerAddress.ToString(false), m_ServerAddress.port, bytes,
            static_cast<uint32_t>(m_ServerPassword.size()), 0, 12, 500))
        NetworkErrorAlways(0,
            "Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
            "connections.");
}

void NetworkManager::HandlePong(const TransportPacket& packet)
{
    NetworkLog(0, "Received pong from %s", packet.systemAddress.ToString().c_str());
    // Once an address has been chosen or the time has run out, later pongs end here.
    if (!m_NatConnectPending)
        return;
    // Any system can send a pong: one from elsewhere would be given the connection and the
    // server's password.
    if (std::find(m_NatPingedAddresses.begin(), m_NatPingedAddresses.end(), packet.systemAddress)
        == m_NatPingedAddresses.end())
    {
        NetworkLog(0, "Pong from %s ignored: not an address pinged", packet.systemAddress.ToString().c_str());
        return;
    }
    // The attempt is closed before connecting, so that a second pong does not start another
    // connection and the timeout does not report a failure.
    m_NatConnectPending = false;
    m_NatPingedAddresses.clear();
    Connect(packet.systemAddress.ToString(false), packet.systemAddress.port, m_ServerPassword);
}

// Has to be called regularly while pings are out, as nothing else ends an unanswered attempt.
// Started at second 100, it still waits at 105, where the difference is 5, and gives up at 106.
void NetworkManager::CheckNatConnectTimeout()
{
    if (!m_NatConnectPending || GetWholeSeconds() - m_NatConnectStart <= kNatConnectTimeoutSeconds)
        return;
    // Cleared before scripts are told, so the failure is reported once and a late pong is ignored.
    m_NatConnectPending = false;
    m_NatPingedAddresses.clear();
    NetworkError(0, "Unable to connect internally to NAT target(s), no response.");
    SendMessageToEveryone(kFailedToConnect, -5);
}

// A server keeps its facilitator connection: a lost one is made again.
bool NetworkManager::HandleFacilitatorLoss(const NetworkAddress& sender)
{
    // False leaves the lost connection to the caller: this is a client, or the sender is not the
    // facilitator. For a server's facilitator the result is true even if the new attempt cannot be
    // started, since the loss has been dealt with.
    if (!IsServer() || sender != m_FacilitatorAddress)
        return false;
    if (Peer().Connect(m_FacilitatorAddress.ToString(false), m_FacilitatorAddress.port, nullptr, 0, 0, 12, 500))
        NetworkLogAlways(0, "Connection lost to NAT facilitator, reconnecting.\n");
    else
        NetworkErrorAlways(
            0, "Failed to reconnect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
    return true;
}

void NetworkManager::ChangeFacilitatorAddress(const NetworkAddress& address)
{
    // Asked before closing: the peer forgets a closed connection at once.
    const bool wasConnected = m_Peer && m_Peer->IsConnected(m_FacilitatorAddress);
    if (m_Peer)
        m_Peer->CloseConnection(m_FacilitatorAddress, true, 0, transport::kLowPriority);
    // The former address is kept because the member is overwritten on the next line.
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    // A connection is made only to replace one that existed. Setting an address without a host
    // therefore just closes the old connection.
    if (wasConnected && HasHost(address)
        && !Peer().Connect(address.ToString(false), address.port, nullptr, 0, 0, 12, 500))
        NetworkErrorAlways(0, "Internal problem connecting to new facilitator address");
}

// Starts a test or, while one is running, returns its latest status without starting another, so
// it can be called repeatedly to poll. Mode 1 is passed on as 1 and every other value as 2.
int32_t NetworkManager::TestConnection(int32_t mode)
{
    if (m_ConnectionTester && m_ConnectionTester->GetMode() > 0)
        return m_ConnectionTesterStatus;
    if (!HasHost(m_ConnectionTesterAddress))
    {
        NetworkError(0, "The connection tester's address is not set.");
        // Stored as well as returned, so that the member agrees with what the caller was told.
        m_ConnectionTesterStatus = -2;
        return -2;
    }
    // Replaces a tester that has finished, if there is one, and destroys it.
    m_ConnectionTester = std::make_unique<ConnectionTester>(m_ConnectionTesterAddress, mode == 1 ? 1 : 2);
    m_ConnectionTesterStatus = m_ConnectionTester->GetStatus();
    return m_ConnectionTesterStatus;
}

// Advances the test and copies its status to the member that TestConnection returns while a test
// runs. Without a tester the last status stays.
void NetworkManager::UpdateConnectionTester()
{
    if (m_ConnectionTester)
        m_ConnectionTesterStatus = m_ConnectionTester->Update();
}
