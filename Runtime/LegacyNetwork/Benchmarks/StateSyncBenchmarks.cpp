// One frame of state synchronisation on a server: 100 moving transform views sent to 32 players
// connected over loopback (delta mode, reliable ordered; unreliable mode), beside bare sendto
// calls of the same payloads from one socket to 32 loopback sockets. The players' sockets are
// drained outside the timing. Counter: payload bytes a frame, the same on both sides (the
// transport's own framing comes on top for the views).
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/LegacyNetwork/LegacyNetworkRegistration.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/Tests/TimeManagerTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

namespace
{
constexpr int kSyncedViews = 100;
constexpr int kPlayers = 32;

// Nothing in the benchmarks advances this value, so the time manager's clock source stands at
// 100.0 for the whole run.
double gBenchClock = 100.0;

double BenchClock()
{
    return gBenchClock;
}

// Each SyncScene calls this, but the engine can be set up only once in a process; the static flag
// turns later calls into no-ops.
void StartNetworkEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    RunStartupCallbacks();
    CreateFileSystem();
    RegisterLegacyNetwork();
    StartObjectModelForTests();
    InstallTimeManagerForTests(&BenchClock);
}

// The caller owns the returned manager. SyncScene ends each one with DestroyObjectNow, and until
// then holds it by plain pointer.
NetworkManager* MakeManager()
{
    auto* manager = static_cast<NetworkManager*>(
        Object::CreateByClassID(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    return manager;
}

// Takes packets straight from the peer and drops them unread, so no manager dispatches them. Each
// packet goes back to the peer that handed it out.
void Drain(transport::TransportPeer& peer)
{
    while (transport::TransportPacket* packet = peer.Receive())
        peer.DeallocatePacket(packet);
}

// A server with its players, all on 127.0.0.1, and the server's views.
class SyncScene
{
public:
    // The server has to be up before the clients connect, because they ask it for its port, and
    // the views are made only after the connection loop. Failure to connect is not reported here:
    // the loop gives up after 5000 rounds, and ViewStateSync asks AllConnected afterwards.
    explicit SyncScene(int32_t mode)
        : m_Delta(mode == NetworkView::kReliableDeltaCompressed)
    {
        StartNetworkEngine();
        m_Server = MakeManager();
        m_Server->InitializeServer(kPlayers, 0, "127.0.0.1");
        for (int i = 0; i < kPlayers; ++i)
        {
            m_Clients.push_back(MakeManager());
            m_Clients.back()->Connect("127.0.0.1", m_Server->GetOwnPort(), "");
        }
        for (int i = 0; i < 5000 && !AllConnected(); ++i)
        {
            for (NetworkManager* manager : Managers())
            {
                // The slot is shared by the whole process while 33 managers live in it by turns.
                // Each one is installed before its update, so that code looking up the current
                // manager finds the one being updated.
                SetGameManager(kNetworkManagerSlot, manager);
                manager->UpdateNetwork();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The views are created and later send their state with the server as the current manager,
        // so it has to be back in the slot from here on.
        SetGameManager(kNetworkManagerSlot, m_Server);
        for (int i = 0; i < kSyncedViews; ++i)
        {
            Radir::GameObject* object = CreateGameObject("View", "Transform", "NetworkView", nullptr);
            auto* view = static_cast<NetworkView*>(object->GetComponentByClass(NetworkView::kClassID));
            view->SetStateSynchronization(mode);
            // Ids run from 1 to 100, one for each view, so no two views share an id and 0 is not
            // used.
            view->AssignViewID(NetworkViewID::FromAllocatedID(uint32_t(i + 1)));
            m_Objects.push_back(object);
            m_Views.push_back(view);
        }
    }
    // Views go first, while the server is still alive and in the slot. Each manager is then made
    // current for its own destruction, and the slot is cleared at the end so that it does not keep
    // a pointer to a destroyed manager.
    ~SyncScene()
    {
        SetGameManager(kNetworkManagerSlot, m_Server);
        for (Radir::GameObject* object : m_Objects)
            DestroyObjectWithChecks(object, true);
        for (NetworkManager* manager : Managers())
        {
            SetGameManager(kNetworkManagerSlot, manager);
            DestroyObjectNow(manager);
        }
        SetGameManager(kNetworkManagerSlot, nullptr);
    }

    // Both ends have to agree: a client may already see itself as connected while the server has
    // not yet counted all 32.
    bool AllConnected() const
    {
        for (NetworkManager* client : m_Clients)
            if (!client->IsClient())
                return false;
        return m_Server->GetConnectionCount() == kPlayers;
    }
    // The frame number moves x and the index fixes y: view 5 is at (0.01, 5, 0) in frame 1 and at
    // (0.02, 5, 0) in frame 2. A new frame number thus gives every view a changed position to
    // send.
    void Move(int frame)
    {
        for (size_t i = 0; i < m_Objects.size(); ++i)
            m_Objects[i]->GetTransform()->SetLocalPosition(Vector3f(float(frame) * 0.01f, float(i), 0.0f));
    }
    // Every player's datagrams taken, and the server's acknowledgements after each player, as a
    // frame's receive loop would: 3200 at once overflow its socket's buffer.
    void DrainAll()
    {
        for (NetworkManager* client : m_Clients)
        {
            Drain(client->GetPeer());
            Drain(m_Server->GetPeer());
        }
    }
    // The state message each view would send now: in delta mode against its last sent record.
    size_t PayloadBytes(std::vector<std::vector<uint8_t>>* payloads = nullptr)
    {
        size_t bytes = 0;
        for (NetworkView* view : m_Views)
        {
            transport::BitStream stream;
            const std::vector<uint8_t>& last = view->GetLastSentState();
            // This record is dropped at the end of the round and not stored in the view, so
            // measuring leaves the next SendAll to compare with the same last sent state.
            // Unreliable mode passes null for both records, and the message is packed without a
            // comparison.
            std::vector<uint8_t> record;
            view->PackState(stream, m_Delta ? &record : nullptr, m_Delta ? last.data() : nullptr,
                m_Delta ? int32_t(last.size()) : 0, 127);
            bytes += stream.GetNumberOfBytesUsed();
            // The bytes are copied out because the stream dies with this loop round, while
            // BareSendto uses the payloads after the whole scene is gone.
            if (payloads != nullptr)
                payloads->emplace_back(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        }
        return bytes;
    }
    const std::vector<NetworkView*>& Views() const { return m_Views; }
    void SendAll()
    {
        for (NetworkView* view : m_Views)
            view->SendStateToAllButOwner();
    }

private:
    // Returns a new list with the server last, so the connection loop updates the server after its
    // clients and the destructor destroys it after them.
    std::vector<NetworkManager*> Managers() const
    {
        std::vector<NetworkManager*> all = m_Clients;
        all.push_back(m_Server);
        return all;
    }

    bool m_Delta = false;
    NetworkManager* m_Server = nullptr;
    std::vector<NetworkManager*> m_Clients;
    std::vector<Radir::GameObject*> m_Objects;
    std::vector<NetworkView*> m_Views;
};

// The argument is the synchronisation mode given to each view. Building the scene and connecting
// the players happen before the timed loop.
void ViewStateSync(benchmark::State& state)
{
    SyncScene scene(int32_t(state.range(0)));
    if (!scene.AllConnected())
    {
        state.SkipWithError("players did not connect");
        return;
    }
    int frame = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        // Only SendAll is timed. The payload is measured after Move, so that it holds the new
        // positions, and before SendAll, because sending replaces the last sent state that delta
        // mode compares with.
        state.PauseTiming();
        scene.DrainAll();
        scene.Move(++frame);
        bytes = scene.PayloadBytes() * kPlayers;
        state.ResumeTiming();
        scene.SendAll();
    }
    // The value is overwritten each frame, so the counter shows the last frame's bytes and not an
    // average.
    state.counters["payload bytes/frame"] = double(bytes);
}
BENCHMARK(ViewStateSync)->Arg(NetworkView::kReliableDeltaCompressed)->Arg(NetworkView::kUnreliable);

// Port 0 lets the system choose a free port, and getsockname writes the chosen one back into
// address, which the caller can then use as a destination. The socket is non-blocking so that a
// drain loop ends when the queue is empty. The caller closes it.
int LoopbackSocket(sockaddr_in& address)
{
    const int socketFD = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(socketFD, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    getsockname(socketFD, reinterpret_cast<sockaddr*>(&address), &length);
    return socketFD;
}

// The payloads are taken from a real scene once, then sent unchanged in each iteration, so the
// timed part holds no packing and no transport work.
void BareSendto(benchmark::State& state)
{
    std::vector<std::vector<uint8_t>> payloads;
    size_t bytes = 0;
    {
        // After the initial states, as in the views' frames.
        SyncScene scene(int32_t(state.range(0)));
        // The first send gives each view a last sent state. After the second move x differs by
        // 0.01, so in delta mode the captured payloads are differences and not full states.
        scene.Move(1);
        scene.SendAll();
        scene.Move(2);
        bytes = scene.PayloadBytes(&payloads) * kPlayers;
    }
    // The sender's own address is not used later; LoopbackSocket just needs somewhere to write it.
    sockaddr_in from {};
    const int sender = LoopbackSocket(from);
    std::vector<int> players;
    std::vector<sockaddr_in> addresses(kPlayers);
    for (sockaddr_in& address : addresses)
        players.push_back(LoopbackSocket(address));
    uint8_t buffer[2048];
    for (auto _ : state)
    {
        state.PauseTiming();
        // Empties what the previous iteration sent, so the receive queues do not keep filling. On
        // an empty queue recv returns -1, which ends the inner loop.
        for (int player : players)
            while (recv(player, buffer, sizeof(buffer), 0) > 0)
            {
            }
        state.ResumeTiming();
        // 100 payloads to 32 addresses make 3200 sendto calls an iteration, one datagram for each
        // view and player.
        for (const std::vector<uint8_t>& payload : payloads)
        {
            for (const sockaddr_in& address : addresses)
                sendto(sender, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                    sizeof(address));
        }
    }
    for (int player : players)
        close(player);
    close(sender);
    state.counters["payload bytes/frame"] = double(bytes);
}
BENCHMARK(BareSendto)->Arg(NetworkView::kReliableDeltaCompressed)->Arg(NetworkView::kUnreliable);
} // namespace
