#pragma once

#include "Platform/NetworkTransport/NatPunchthroughClient.h"
#include "Platform/NetworkTransport/NatTypeDetectionClient.h"
#include "Platform/NetworkTransport/TransportPeer.h"

#include <cstdint>
#include <memory>

// Tells whether other players can reach this game, against an outside connection-test service:
// either the service is asked to connect back to the game's port (any mode but 1), or the NAT-type
// detector classifies the router (mode 1). It runs on a peer of its own so that the game's
// connections are left alone; the network manager polls it once a frame. Status: -1 no result
// yet; -2 failed, refused, ended early or timed out; 2 reached from outside (or NAT type 0);
// 3 the service answered 254; NAT types 1, 2, 3, 4 give 7, 8, 5, 6. Times are the time manager's
// real time. Main thread only.
class ConnectionTester
{
public:
    static constexpr double kTimeoutSeconds = 61.0;

    // Starts the tester's peer and its connection to the service; a peer or an attempt that cannot
    // start ends the test at once with -2.
    ConnectionTester(const transport::NetworkAddress& service, int32_t mode);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    int32_t Update();
    void StartTest();
    // The service reached the game's peer (the manager saw its incoming connection).
    void ReportReachedFromOutside();

    int32_t GetStatus() const { return m_Status; }
    int32_t GetMode() const { return m_Mode; }
    bool IsPeerActive() const { return m_Peer && m_Peer->IsActive(); }
    const transport::TransportPeer& GetPeer() const { return *m_Peer; }

private:
    // Returns true when the packet ended the test.
    bool HandlePacket(const transport::TransportPacket& packet);
    void Finish(int32_t status);
    static double Now();

    int32_t m_Status = -1;
    int32_t m_Mode = 0;
    std::unique_ptr<transport::TransportPeer> m_Peer;
    transport::NatPunchthroughClient m_NatPunchthrough;
    std::unique_ptr<transport::NatTypeDetectionClient> m_NatTypeDetector;
    transport::NetworkAddress m_ServiceAddress;
    double m_StartTime = 0.0;
};
