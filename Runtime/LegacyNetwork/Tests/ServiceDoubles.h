#pragma once

#include "Platform/NetworkTransport/TransportPeer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A stand-in for an outside service (relay proxy, facilitator, connection tester) on 127.0.0.1,
// any free port. Pump takes what has arrived, keeps it and lets the handler answer.
class ServiceDouble
{
public:
    using Handler = std::function<void(ServiceDouble&, const transport::TransportPacket&)>;

    explicit ServiceDouble(Handler handler, const std::string& password = "");
    ~ServiceDouble();

    void Pump();
    transport::TransportPeer& Peer() { return *m_Peer; }
    transport::NetworkAddress Address() const;
    bool Send(const transport::BitStream& stream, const transport::NetworkAddress& to);
    const std::vector<transport::TransportPacket>& Received() const { return m_Received; }
    // The first kept packet whose byte 0 is id, or null.
    const transport::TransportPacket* Find(uint8_t id) const;

private:
    std::unique_ptr<transport::TransportPeer> m_Peer;
    Handler m_Handler;
    std::vector<transport::TransportPacket> m_Received;
};

// A relay proxy: registers a server (136, answered with the relay port), takes clients' init
// requests (132) and their other messages to the server as 135, and delivers the server's 134s.
class RelayProxyDouble : public ServiceDouble
{
public:
    explicit RelayProxyDouble(uint16_t relayPort, const std::string& password = "");

    const transport::NetworkAddress& GetServer() const { return m_Server; }

private:
    void Relay(const transport::TransportPacket& packet);
    void ToServer(const transport::NetworkAddress& client, const uint8_t* data, size_t length);

    uint16_t m_RelayPort;
    transport::NetworkAddress m_Server = transport::NetworkAddress::Unassigned();
};
