#include "Platform/NetworkTransport/NatTypeDetectionClient.h"

namespace transport
{
bool NatTypeDetectionClient::DetectNATType(TransportPeer& peer, const NetworkAddress& service)
{
    const uint8_t request = kIdNatTypeDetectionRequest;
    return peer.Send(&request, 1, kHighPriority, kReliableOrdered, 0, service, false);
}
} // namespace transport
