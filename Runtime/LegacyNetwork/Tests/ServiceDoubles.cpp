#include "Runtime/LegacyNetwork/Tests/ServiceDoubles.h"

#include "Runtime/LegacyNetwork/NetworkMessages.h"

using transport::BitStream;
using transport::NetworkAddress;
using transport::TransportPacket;

ServiceDouble::ServiceDouble(Handler handler, const std::string& password)
    : m_Peer(std::make_unique<transport::TransportPeer>())
    , m_Handler(std::move(handler))
{
    m_Peer->Startup(8, 0, "127.0.0.1");
    m_Peer->SetIncomingPassword(
        reinterpret_cast<const uint8_t*>(password.data()), static_cast<uint32_t>(password.size()));
}

ServiceDouble::~ServiceDouble()
{
    m_Peer->Shutdown(0);
}

NetworkAddress ServiceDouble::Address() const
{
    NetworkAddress address = m_Peer->GetInternalID();
    NetworkAddress::FromString("127.0.0.1", address.port, address);
    return address;
}

void ServiceDouble::Pump()
{
    while (TransportPacket* packet = m_Peer->Receive())
    {
        m_Received.push_back(*packet);
        m_Peer->DeallocatePacket(packet);
        if (m_Handler)
            m_Handler(*this, m_Received.back());
    }
}

bool ServiceDouble::Send(const BitStream& stream, const NetworkAddress& to)
{
    return m_Peer->Send(stream, transport::kHighPriority, transport::kReliableOrdered, 0, to, false);
}

const TransportPacket* ServiceDouble::Find(uint8_t id) const
{
    for (const TransportPacket& packet : m_Received)
    {
        if (packet.length() > 0 && packet.data()[0] == id)
            return &packet;
    }
    return nullptr;
}

RelayProxyDouble::RelayProxyDouble(uint16_t relayPort, const std::string& password)
    : ServiceDouble([this](ServiceDouble&, const TransportPacket& packet) { Relay(packet); }, password)
    , m_RelayPort(relayPort)
{
}

void RelayProxyDouble::ToServer(const NetworkAddress& client, const uint8_t* data, size_t length)
{
    BitStream relayed;
    relayed.WriteUInt8(kProxyRelayedMessage);
    NetworkMessages::WriteAddress(relayed, client);
    relayed.WriteBytes(data, length);
    Send(relayed, m_Server);
}

void RelayProxyDouble::Relay(const TransportPacket& packet)
{
    if (packet.length() == 0)
        return;
    const uint8_t id = packet.data()[0];
    if (id == kProxyServerInit)
    {
        m_Server = packet.systemAddress;
        BitStream reply;
        reply.WriteUInt8(kProxyServerInit);
        reply.WriteRawUInt32(2);
        reply.WriteRawUInt16(m_RelayPort);
        Send(reply, m_Server);
    }
    else if (id == kProxyClientInit)
    {
        // The server learns of the client as the proxy's own init request: 131, proxy version,
        // protocol version.
        BitStream request;
        request.WriteUInt8(kClientInitRequest);
        request.WriteRawUInt32(2);
        request.WriteRawInt32(NetworkMessages::kProtocolVersion);
        ToServer(packet.systemAddress, request.GetData(), request.GetNumberOfBytesUsed());
    }
    else if (id == kProxyRelayToClient && packet.systemAddress == m_Server && packet.length() > 7)
    {
        BitStream header(packet.data(), packet.length());
        header.IgnoreBytes(1);
        NetworkAddress client;
        NetworkMessages::ReadAddress(header, client);
        Peer().Send(packet.data() + 7, packet.length() - 7, transport::kHighPriority, transport::kReliableOrdered, 0,
            client, false);
    }
    else if (id == kProxyStatePrefix && packet.systemAddress != m_Server)
        ToServer(packet.systemAddress, packet.data() + 1, packet.length() - 1);
    else if (id == transport::kIdDisconnectionNotification && packet.systemAddress != m_Server)
    {
        const uint8_t notice = id;
        ToServer(packet.systemAddress, &notice, 1);
    }
    else if ((id == transport::kIdRemoteProcedureCall || id == transport::kIdTimestamp)
        && packet.systemAddress != m_Server && m_Server.IsAssigned())
        ToServer(packet.systemAddress, packet.data(), packet.length());
}
