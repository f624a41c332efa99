#pragma once

#include "Platform/NetworkTransport/TransportPeer.h"

namespace transport
{
// Asks a NAT-type detection service (107) to classify the router in front of this peer; the
// service's answer, 108 with the type 0-4 at byte 1, reaches the application unchanged.
class NatTypeDetectionClient : public TransportPlugin
{
public:
    bool DetectNATType(TransportPeer& peer, const NetworkAddress& service);
    bool OnReceive(TransportPeer&, TransportPacket&) override { return false; }
};
} // namespace transport
