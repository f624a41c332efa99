#pragma once

#include "Platform/NetworkTransport/BitStream.h"
#include "Platform/NetworkTransport/NetworkAddress.h"
#include "Runtime/LegacyNetwork/NetworkViewID.h"

#include <cstdint>
#include <string>
#include <vector>

// Engine message ids; the transport's own notices are below 127.
enum NetworkMessageID : uint8_t
{
    kStateUpdate = 127,
    kStateInitial = 128,
    kClientInitReply = 129,
    kRemoveRPCs = 130,
    kClientInitRequest = 131,
    kProxyClientInit = 132,
    kProxyStatePrefix = 133,
    kProxyRelayToClient = 134,
    kProxyRelayedMessage = 135,
    kProxyServerInit = 136,
    kConnectionTestRequest = 253,
    kConnectionTestDone = 254,
};

// The wire form of the messages engine peers exchange. Fields follow the id without alignment;
// their 16-, 32- and 64-bit integers go through the stream's raw right-aligned write, so they
// travel as little-endian bytes. An address is the complement of its IPv4 address (as stored)
// in 32 bits, then its 16-bit port.
class NetworkMessages
{
public:
    static constexpr int32_t kProtocolVersion = 1;

    struct ClientInitReply
    {
        int32_t serverPlayer = 0;
        int32_t clientPlayer = 0;
        uint32_t batchSize = 0;
        std::vector<uint32_t> batches;
    };

    struct RemoveRPCs
    {
        int32_t player = -1;
        NetworkViewID viewID;
        uint32_t groupMask = 0;
    };

    struct ProxyReply
    {
        uint32_t proxyVersion = 0;
        uint16_t relayPort = 0;
    };

    static void WriteAddress(transport::BitStream& stream, const transport::NetworkAddress& address);
    static bool ReadAddress(transport::BitStream& stream, transport::NetworkAddress& address);

    // The batch count from the wire is checked against the bits that follow before anything is
    // sized by it.
    static void WriteClientInitReply(transport::BitStream& stream, const ClientInitReply& reply);
    static bool ReadClientInitReply(transport::BitStream& stream, ClientInitReply& reply);
    static void WriteRemoveRPCs(transport::BitStream& stream, const RemoveRPCs& message);
    static bool ReadRemoveRPCs(transport::BitStream& stream, RemoveRPCs& message);
    static void WriteClientInitRequest(transport::BitStream& stream);
    static void WriteProxyClientInit(transport::BitStream& stream, const transport::NetworkAddress& server,
        const std::string& password, bool useNat);
    static void WriteRelayPrefix(transport::BitStream& stream, const transport::NetworkAddress& client);
    static void WriteProxyServerInit(transport::BitStream& stream);
    static bool ReadProxyReply(transport::BitStream& stream, ProxyReply& reply);
    static void WriteConnectionTestRequest(transport::BitStream& stream, int32_t ownPort);
};
