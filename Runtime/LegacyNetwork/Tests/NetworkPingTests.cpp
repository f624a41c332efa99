/*
 * Runs the ping code against a UDP socket on loopback that plays the pinged host, then feeds
 * hand-made interface lists to the local address reader. Constructing the host publishes its port
 * in a global and installs a socket opener that reads it, so the host has to exist before a ping
 * starts. The ping worker blocks on another thread, started by the test itself or through manager
 * updates, while the test thread receives the request and decides on the answer. Results are read
 * only once the worker was joined or the ping reports itself done.
 */
#include "Runtime/LegacyNetwork/LocalAddresses.h"
#include "Runtime/LegacyNetwork/PingTime.h"
#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
// A UDP socket on 127.0.0.1 that stands for the pinged host; the ping's socket opener connects a
// UDP socket to it instead of opening an ICMP one.
std::atomic<uint16_t> gEchoPort {0};

// The ping's own receive time-out: a loaded machine can keep the answering thread from running for
// longer than a shorter one.
int OpenUDPToEchoHost(const std::string& ip, int timeoutMs)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Splits milliseconds into whole seconds and microseconds: 1500 gives 1 and 500 * 1000 =
    // 500000.
    timeval timeout {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons(gEchoPort.load());
    inet_pton(AF_INET, ip.c_str(), &target.sin_addr);
    // Connecting a UDP socket sends nothing. It fixes the peer, so a send without an address
    // reaches the echo host and datagrams from other senders are not delivered.
    connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    return fd;
}

// The port and the opener are process-wide, so only one host may live at a time: a second would
// redirect the pings of the first.
class EchoHost
{
public:
    EchoHost()
    {
        uint16_t port = 0;
        m_Socket = OpenLoopbackDatagramSocket(port);
        // Stored before the opener is installed, so that no ping is aimed at port 0. The variable
        // is atomic because the opener runs on the ping's thread.
        gEchoPort = port;
        SetPingSocketOpener(&OpenUDPToEchoHost);
    }
    ~EchoHost()
    {
        SetPingSocketOpener(nullptr);
        close(m_Socket);
    }

    // Waits up to `waitMs` for a request; answers it with `answerLength` bytes (-1: not at all).
    std::vector<uint8_t> Serve(int answerLength, int waitMs = 1000)
    {
        pollfd entry {m_Socket, POLLIN, 0};
        // A time-out gives 0 and an error -1; both return an empty vector, which callers read as
        // "no request came".
        if (poll(&entry, 1, waitMs) != 1)
            return {};
        std::vector<uint8_t> request(256);
        sockaddr_in from {};
        socklen_t size = sizeof(from);
        const ssize_t length
            = recvfrom(m_Socket, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
        // A failed receive returns -1, which becomes an empty request instead of a huge size.
        request.resize(length > 0 ? static_cast<size_t>(length) : 0);
        // The answer is the first `answerLength` bytes of the request, so it must not exceed what
        // was received. Zero still sends a datagram, an empty one, which differs from sending
        // none.
        if (answerLength >= 0)
            sendto(m_Socket, request.data(), static_cast<size_t>(answerLength), 0,
                reinterpret_cast<const sockaddr*>(&from), size);
        return request;
    }

private:
    int m_Socket = -1;
};

// A fake interface list entry.
struct Interface
{
    std::string name;
    // `entry` points into `name` and `storage`, so a filled object must stay where it is.
    sockaddr_in storage {};
    ifaddrs entry {};
};

// Links the rows in order into a list as getifaddrs would give it. Each item is a separate
// allocation, so the links survive the vector's growth; they are valid as long as the returned
// vector lives.
std::vector<std::unique_ptr<Interface>> MakeList(const std::vector<std::tuple<const char*, bool, int>>& rows)
{
    std::vector<std::unique_ptr<Interface>> list;
    for (const auto& [address, up, family] : rows)
    {
        auto item = std::make_unique<Interface>();
        item->name = "if" + std::to_string(list.size());
        // The address is written as IPv4 whatever the family says, so an AF_INET6 row differs from
        // the others in its family field alone.
        item->storage.sin_family = static_cast<sa_family_t>(family);
        inet_pton(AF_INET, address, &item->storage.sin_addr);
        item->entry.ifa_name = item->name.data();
        item->entry.ifa_flags = up ? IFF_UP : 0;
        item->entry.ifa_addr = reinterpret_cast<sockaddr*>(&item->storage);
        // Linked before the push, while back() is still the previous item. The last entry keeps
        // the null ifa_next it was initialised with.
        if (!list.empty())
            list.back()->entry.ifa_next = &item->entry;
        list.push_back(std::move(item));
    }
    return list;
}

std::vector<std::string> Slots(const char (&addresses)[160], int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.emplace_back(addresses + i * 16);
    return texts;
}
} // namespace

TEST(NetworkPing, TheEchoRequestIsSixtyFourBytesOfXWithTheInternetChecksum)
{
    // The worked example of the ones' complement sum with its carries folded back.
    const uint8_t words[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    // 0001 + F203 + F4F5 + F6F7 = 2DDF0; folding the carry gives DDF0 + 2 = DDF2, whose complement
    // is 220D.
    EXPECT_EQ(InternetChecksum(words, sizeof(words)), 0x220D);
    const uint8_t odd[] = {0x01, 0x02, 0x03};
    // A last odd byte counts as the high half of a word, so 03 adds 0300.
    EXPECT_EQ(InternetChecksum(odd, sizeof(odd)), static_cast<uint16_t>(~(0x0102 + 0x0300)));

    const auto request = BuildEchoRequest();
    ASSERT_EQ(request.size(), 64u);
    // Type 8 with code 0 is an ICMP echo request. Bytes 2 and 3 hold the checksum, which the zero
    // sum at the end covers.
    EXPECT_EQ(request[0], 8);
    EXPECT_EQ(request[1], 0);
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(request[i], 0) << i;
    for (size_t i = 8; i < 63; ++i)
        EXPECT_EQ(request[i], 'X') << i;
    EXPECT_EQ(request[63], 0);
    // A correct checksum makes the whole message sum to zero.
    EXPECT_EQ(InternetChecksum(request.data(), request.size()), 0);
}

TEST(NetworkPing, NoAnswerAndAnEmptyAnswerBothFinishWithoutATime)
{
    EchoHost host;
    for (const int answer : {-1, 0})
    {
        auto* ping = new PingTime("127.0.0.1");
        // The results are read after the worker has ended, so the test holds a reference across
        // its run and gives it back with Release.
        ping->Retain();
        std::thread worker([ping] { PingWorker(*ping); });
        host.Serve(answer);
        worker.join();
        // Being done and having a time are separate: an unanswered ping is done, and -1 says that
        // it measured nothing.
        EXPECT_EQ(ping->GetTime(), -1) << answer;
        EXPECT_TRUE(ping->IsDone()) << answer;
        ping->Release();
    }
}

TEST(NetworkPing, AnAnsweredEchoHasItsRoundTripAndTheHostSawTheRequest)
{
    EchoHost host;
    auto* ping = new PingTime("127.0.0.1");
    ping->Retain();
    std::thread worker([ping] { PingWorker(*ping); });
    const std::vector<uint8_t> request = host.Serve(64);
    worker.join();
    const auto expected = BuildEchoRequest();
    EXPECT_EQ(request, std::vector<uint8_t>(expected.begin(), expected.end()));
    EXPECT_GE(ping->GetTime(), 0);
    EXPECT_LT(ping->GetTime(), 1000);
    EXPECT_TRUE(ping->IsDone());
    ping->Release();
}

TEST(NetworkPing, AnICMPEchoToLoopbackIsAnswered)
{
    const int probe = OpenICMPSocket("127.0.0.1", 1000);
    if (probe < 0)
        GTEST_SKIP() << "ICMP datagram sockets are refused here: net.ipv4.ping_group_range does not hold this "
                        "process's group";
    // The probe only shows whether such sockets are allowed.
    close(probe);
    auto* ping = new PingTime("127.0.0.1");
    ping->Retain();
    std::thread worker([ping] { PingWorker(*ping); });
    worker.join();
    EXPECT_GE(ping->GetTime(), 0);
    EXPECT_TRUE(ping->IsDone());
    ping->Release();
}

class NetworkPingQueueTest : public NetworkTest
{
protected:
    // Serves the next request, updating the manager while it waits: a queued ping starts on an
    // update after the one before it has ended, which may come after the update that saw it done.
    std::vector<uint8_t> ServeWhileUpdating(EchoHost& host, NetworkManager& manager, int answerLength)
    {
        // Each round waits up to 10 ms, so 500 rounds give up after roughly five seconds.
        for (int i = 0; i < 500; ++i)
        {
            Update(manager);
            std::vector<uint8_t> request = host.Serve(answerLength, 10);
            if (!request.empty())
                return request;
        }
        return {};
    }
};

TEST_F(NetworkPingQueueTest, QueuedPingsRunOneAtATimeInOrder)
{
    EchoHost host;
    NetworkManager& manager = MakeManager();
    PingTime* pings[] = {new PingTime("127.0.0.1"), new PingTime("127.0.0.1"), new PingTime("127.0.0.1")};
    for (PingTime* ping : pings)
        manager.QueuePing(*ping);
    Update(manager);
    // The worker runs on its own thread, so the first ping may already be over at this point; both
    // states are accepted.
    EXPECT_TRUE(manager.IsPingRunning() || pings[0]->IsDone());
    EXPECT_FALSE(ServeWhileUpdating(host, manager, 64).empty());
    ASSERT_TRUE(UpdateUntil({&manager}, [&] { return pings[0]->IsDone(); }));
    // The second request has not been served yet, so a third ping that is done here would have
    // overtaken it.
    EXPECT_FALSE(pings[2]->IsDone());
    EXPECT_FALSE(ServeWhileUpdating(host, manager, 64).empty());
    ASSERT_TRUE(UpdateUntil({&manager}, [&] { return pings[1]->IsDone(); }));
    EXPECT_GE(pings[0]->GetTime(), 0);
    EXPECT_GE(pings[1]->GetTime(), 0);
    EXPECT_FALSE(ServeWhileUpdating(host, manager, -1).empty());
    ASSERT_TRUE(UpdateUntil({&manager}, [&] { return pings[2]->IsDone(); }));
    EXPECT_EQ(pings[2]->GetTime(), -1);
    for (PingTime* ping : pings)
        ping->Release();
}

TEST(NetworkLocalAddresses, TheFirstTenUpIPv4AddressesWithoutLoopback)
{
    char addresses[160];
    auto loopbackOnly = MakeList({{"127.0.0.1", true, AF_INET}});
    EXPECT_EQ(FillLocalIPAddresses(&loopbackOnly.front()->entry, addresses), 0);
    // The buffer starts uninitialised, so this terminator must have been written by the call.
    EXPECT_EQ(addresses[0], '\0');

    // These three must be dropped: loopback, an interface that is down and a family other than
    // IPv4. They come first, so accepting one would shift the results.
    std::vector<std::tuple<const char*, bool, int>> rows
        = {{"127.0.0.1", true, AF_INET}, {"10.1.0.99", false, AF_INET}, {"10.1.0.98", true, AF_INET6}};
    // Twelve usable addresses for ten slots: the last two must be left out, not written past the
    // buffer.
    const char* names[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6", "10.0.0.7",
        "10.0.0.8", "10.0.0.9", "10.0.0.10", "10.0.0.11", "10.0.0.12"};
    for (const char* name : names)
        rows.emplace_back(name, true, AF_INET);
    auto many = MakeList(rows);
    const int count = FillLocalIPAddresses(&many.front()->entry, addresses);
    ASSERT_EQ(count, 10);
    EXPECT_EQ(Slots(addresses, count), std::vector<std::string>(std::begin(names), std::begin(names) + 10));
}

// Run by the outside check (Tests/OutsideAddresses.py): prints the echo request and the address list.
TEST(NetworkLocalAddresses, DISABLED_PrintsForTheOutsideCheck)
{
    const auto request = BuildEchoRequest();
    std::printf("ECHO ");
    for (uint8_t byte : request)
        std::printf("%02x", byte);
    std::printf("\n");
    char addresses[160];
    const int count = GetLocalIPAddresses(addresses);
    for (const std::string& address : Slots(addresses, count))
        std::printf("ADDRESS %s\n", address.c_str());
}
