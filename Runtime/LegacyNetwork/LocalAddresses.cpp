/*
 * Finds this device's IPv4 addresses in two ways. GetLocalIP first asks the routing table through
 * a connected UDP socket, if a probe address is set, and otherwise takes the first entry of the
 * interface list. FillLocalIPAddresses does the filtering and formatting for both public listing
 * calls.
 */
#include "Runtime/LegacyNetwork/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
std::string gProbeAddress;

void PrintSystemError(const char* text)
{
    std::fprintf(stderr, "%s: %s\n", text, std::strerror(errno));
}

// The address the system would send from towards the probe address; a UDP connect sends nothing.
bool AddressTowardsProbe(std::string& address)
{
    sockaddr_in probe {};
    probe.sin_family = AF_INET;
    probe.sin_port = htons(80);
    // An empty or malformed probe address ends here, before a socket is opened, and the caller
    // falls back to the list.
    if (gProbeAddress.empty() || inet_pton(AF_INET, gProbeAddress.c_str(), &probe.sin_addr) != 1)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        PrintSystemError("GetLocalIP: Error setting socket");
        return false;
    }
    bool found = false;
    sockaddr_in local {};
    socklen_t size = sizeof(local);
    if (connect(fd, reinterpret_cast<sockaddr*>(&probe), sizeof(probe)) != 0)
        PrintSystemError("GetLocalIP: Error during connect");
    else if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        PrintSystemError("GetLocalIP: Error using getsockname");
    else
    {
        char text[INET_ADDRSTRLEN] = {};
        found = inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)) != nullptr;
        address = text;
    }
    // The failure messages are printed before this call because close may change errno.
    close(fd);
    return found;
}
} // namespace

void SetLocalIPProbeAddress(const std::string& address)
{
    gProbeAddress = address;
}

std::string GetLocalIP()
{
    std::string address;
    if (AddressTowardsProbe(address))
        return address;
    char addresses[160];
    // Slots are NUL-terminated, so converting the buffer to a string yields the first address
    // alone.
    if (GetLocalIPAddresses(addresses) > 0)
        return addresses;
    return "0.0.0.0";
}

int GetLocalIPAddresses(char (&addresses)[160])
{
    std::memset(addresses, 0, sizeof(addresses));
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        PrintSystemError("Error getting interface addresses");
        return 0;
    }
    const int count = FillLocalIPAddresses(list, addresses);
    freeifaddrs(list);
    return count;
}

int FillLocalIPAddresses(const ifaddrs* list, char (&addresses)[160])
{
    std::memset(addresses, 0, sizeof(addresses));
    int count = 0;
    // Ten slots of 16 bytes fill the 160-byte buffer exactly, so the count must stop at 10.
    for (const ifaddrs* entry = list; entry != nullptr && count < 10; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char* slot = addresses + count * 16;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, slot, 16) == nullptr)
        {
            std::printf("%s: inet_ntop failed!\n", entry->ifa_name);
            std::memset(slot, 0, 16);
            continue;
        }
        if (std::strcmp(slot, "127.0.0.1") == 0)
        {
            // The count does not advance, so the slot is cleared in case no later entry overwrites
            // it.
            std::memset(slot, 0, 16);
            continue;
        }
        ++count;
    }
    return count;
}
