#pragma once

#include <cstdint>
#include <string>

namespace transport
{
// An IPv4 endpoint. binaryAddress is the address as the socket layer stores it (network byte
// order); systemIndex is the peer's slot for the connection, not part of equality.
struct NetworkAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    static NetworkAddress Unassigned() { return NetworkAddress {}; }
    static NetworkAddress FromHostOrder(uint32_t address, uint16_t port);
    // "a.b.c.d" (a numeric address only: outside input never reaches a name lookup) and a port.
    static bool FromString(const std::string& text, uint16_t port, NetworkAddress& out);
    // The first IPv4 address of a host name from the system's resolver; for host names the
    // program's settings give, never outside input.
    static bool FromHostName(const std::string& hostName, uint16_t port, NetworkAddress& out);

    bool IsAssigned() const { return !(binaryAddress == 0xFFFFFFFFu && port == 0xFFFF); }
    // "a.b.c.d", or "a.b.c.d:port" with the port.
    std::string ToString(bool withPort = true) const;

    bool operator==(const NetworkAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const NetworkAddress& other) const { return !(*this == other); }
    bool operator<(const NetworkAddress& other) const
    {
        return binaryAddress != other.binaryAddress ? binaryAddress < other.binaryAddress : port < other.port;
    }
};

// A peer's identity, chosen at random when the peer is made.
struct NetworkGUID
{
    uint64_t g = 0xFFFFFFFFFFFFFFFFull;
    uint16_t systemIndex = 0xFFFF;

    static NetworkGUID Unassigned() { return NetworkGUID {}; }
    bool IsAssigned() const { return g != 0xFFFFFFFFFFFFFFFFull; }
    // The decimal form of g.
    std::string ToString() const { return std::to_string(g); }
    bool operator==(const NetworkGUID& other) const { return g == other.g; }
    bool operator!=(const NetworkGUID& other) const { return g != other.g; }
};
} // namespace transport
