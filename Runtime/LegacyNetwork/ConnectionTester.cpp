/*
 * Runs one reachability test as a small state machine on a private transport peer. The constructor
 * opens the connection, and Update then drains the peer's packets through HandlePacket, which
 * calls StartTest once the service is connected and Finish once the outcome is known. Mode and
 * status are the shared state: a mode above 0 means the test is running, and Finish sets it to 0,
 * after which Update returns the stored status without reading packets.
 */
#include "Runtime/LegacyNetwork/ConnectionTester.h"

#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/Player/TimeManager.h"

using transport::NetworkAddress;
using transport::TransportPacket;

namespace
{
// Passed to Shutdown when a test ends by a packet or by an outside connection; the destructor
// passes 0 instead.
constexpr uint32_t kShutdownMs = 200;

// NAT types 0-4 as status codes.
constexpr int32_t kNatTypeStatus[] = {2, 7, 8, 5, 6};
} // namespace

// The start time is taken before the connection attempt, so connecting counts towards the timeout.
// If Startup fails, Connect is not tried, and either failure leaves a finished object that can
// still be polled.
ConnectionTester::ConnectionTester(const NetworkAddress& service, int32_t mode)
    : m_Mode(mode)
    , m_Peer(std::make_unique<transport::TransportPeer>())
    , m_NatTypeDetector(std::make_unique<transport::NatTypeDetectionClient>())
    , m_ServiceAddress(service)
    , m_StartTime(Now())
{
    m_Peer->AttachPlugin(m_NatTypeDetector.get());
    if (!m_Peer->Startup(1, 0) || !m_Peer->Connect(service.ToString(false), service.port, nullptr, 0, 0, 12, 500))
    {
        NetworkError(0, "Failed to connect to connection tester at %s", service.ToString().c_str());
        Finish(-2);
    }
}

// The peer was given a raw pointer to the detector, so the plugin is detached before the detector
// is freed, and the peer goes last.
ConnectionTester::~ConnectionTester()
{
    m_Peer->DetachPlugin(m_NatTypeDetector.get());
    m_NatTypeDetector.reset();
    m_Peer->Shutdown(0);
    m_Peer.reset();
}

// Gives 0.0 without a time manager. If there is none at construction or later, the elapsed time
// stays 0 and the timeout does not fire.
double ConnectionTester::Now()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRealtime() : 0.0;
}

int32_t ConnectionTester::Update()
{
    // Checked before any packet is read: a test started at 10.0 ends with -2 in the first update
    // at or after 71.0, even if a result is already queued.
    if (m_Mode > 0 && Now() - m_StartTime >= kTimeoutSeconds)
    {
        NetworkLogAlways(0, "Timeout during connection test");
        m_Mode = 0;
        m_Status = -2;
        return -2;
    }
    if (!m_Peer->IsActive() || m_Mode <= 0)
        return m_Status;
    while (transport::TransportPacket* packet = m_Peer->Receive())
    {
        // The packet is handed back only after HandlePacket has read its bytes, and before the
        // shutdown below. Packets queued behind the one that ended the test are not read.
        const bool ended = HandlePacket(*packet);
        m_Peer->DeallocatePacket(packet);
        if (ended)
        {
            m_Peer->Shutdown(kShutdownMs, 0, transport::kLowPriority);
            break;
        }
    }
    return m_Status;
}

// Cases that break share the ending at the bottom, status -2. Cases that return false leave the
// test running, and the two result messages set their own status.
bool ConnectionTester::HandlePacket(const TransportPacket& packet)
{
    const std::string sender = packet.systemAddress.ToString();
    // An empty packet is given id 0, so that no byte is read from it.
    const uint8_t id = packet.length() > 0 ? packet.data()[0] : 0;
    switch (id)
    {
    case transport::kIdConnectionRequestAccepted:
        StartTest();
        return false;
    case transport::kIdConnectionAttemptFailed:
        NetworkInfo(0, "Failed to connect to connection tester at %s", sender.c_str());
        break;
    case transport::kIdAlreadyConnected:
        NetworkInfo(0, "Already connected to connection tester, attempting to trigger new test.");
        StartTest();
        return false;
    case transport::kIdNoFreeIncomingConnections:
        NetworkError(0, "The connection tester is not accepting new connections, test finished.");
        break;
    case transport::kIdDisconnectionNotification:
        NetworkInfo(0, "Disconnected from connection tester.");
        break;
    case transport::kIdConnectionLost:
        NetworkError(0, "Lost connection to connection tester.");
        break;
    case transport::kIdConnectionBanned:
        NetworkInfo(0, "The connection tester has banned this connection.");
        break;
    case transport::kIdNatTypeDetectionResult:
    {
        // A missing type byte becomes 0xFF and is refused like any value above 4, which also keeps
        // the table index in range. Type 3, for example, gives status 5.
        const uint8_t type = packet.length() > 1 ? packet.data()[1] : 0xFF;
        if (type > 4)
        {
            NetworkError(0, "Connection Tester returned invalid NAT type.");
            Finish(-2);
        }
        else
            Finish(kNatTypeStatus[type]);
        return true;
    }
    case kConnectionTestDone:
        Finish(3);
        return true;
    default:
        NetworkInfo(0, "Received invalid message type %d from connection tester at %s", id, sender.c_str());
        return false;
    }
    Finish(-2);
    return true;
}

// Only starts the work; the outcome comes later. In mode 1 the detector's result returns as a
// packet to HandlePacket. In other modes it is either the service's done message or a call to
// ReportReachedFromOutside.
void ConnectionTester::StartTest()
{
    if (m_Mode == 1)
    {
        NetworkInfo(0, "Starting NAT connection test.");
        m_NatTypeDetector->DetectNATType(*m_Peer, m_ServiceAddress);
        return;
    }
    NetworkManager* manager = GetNetworkManagerPtr();
    // The port sent is that of the game's manager, not of this tester's peer, since the game is
    // what has to be reached. Without a manager it is 0.
    const int32_t port = manager != nullptr ? manager->GetOwnPort() : 0;
    transport::BitStream request;
    NetworkMessages::WriteConnectionTestRequest(request, port);
    m_Peer->Send(request, transport::kHighPriority, transport::kReliable, 0, m_ServiceAddress, false);
    NetworkInfo(0, "Connection Tester requesting test on external IP and port %d", port);
}

// Overwrites any earlier status, so a call after a timeout turns -2 into 2.
void ConnectionTester::ReportReachedFromOutside()
{
    Finish(2);
    m_Peer->Shutdown(kShutdownMs, 0, transport::kLowPriority);
}

// Leaves the peer running; Update and ReportReachedFromOutside shut it down themselves.
void ConnectionTester::Finish(int32_t status)
{
    m_Status = status;
    m_Mode = 0;
}
