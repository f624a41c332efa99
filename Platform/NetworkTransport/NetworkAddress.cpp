#include "Platform/NetworkTransport/NetworkAddress.h"

#include <arpa/inet.h>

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
