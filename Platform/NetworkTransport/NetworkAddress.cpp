#include "Platform/NetworkTransport/NetworkAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace transport
{
NetworkAddress NetworkAddress::FromHostOrder(uint32_t address, uint16_t port)
{
    NetworkAddress result;
    result.binaryAddress = htonl(address);
    result.port = port;
    return result;
}

bool NetworkAddress::FromString(const std::string& text, uint16_t port, NetworkAddress& out)
{
    in_addr parsed {};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    out = NetworkAddress {};
    out.binaryAddress = parsed.s_addr;
    out.port = port;
    return true;
}

bool NetworkAddress::FromHostName(const std::string& hostName, uint16_t port, NetworkAddress& out)
{
    if (hostName.empty())
        return false;
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    out = NetworkAddress {};
    out.binaryAddress = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    out.port = port;
    freeaddrinfo(found);
    return true;
}

std::string NetworkAddress::ToString(bool withPort) const
{
    in_addr address {};
    address.s_addr = binaryAddress;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof(text));
    std::string result = text;
    if (withPort)
        result += ":" + std::to_string(port);
    return result;
}
} // namespace transport
