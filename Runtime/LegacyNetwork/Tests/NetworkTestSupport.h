#pragma once

#include "Runtime/LegacyNetwork/NetworkManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ServiceDouble;

// A UDP socket bound to 127.0.0.1 on a free port, which goes to port.
int OpenLoopbackDatagramSocket(uint16_t& port);

// A script message as the game objects heard it.
struct HeardNetworkMessage
{
    std::string name;
    int argument = 0;
    bool operator==(const HeardNetworkMessage& other) const = default;
};

// The engine's class list with the network layer registered, no scripting runtime. Each test
// may make managers (every one made here is destroyed after the test), has one active game
// object whose Transform hears the connection messages, a time manager on a manual clock, and
// keeps every log entry.
class NetworkTest : public testing::Test
{
public:
    static std::vector<std::string>& LogEntries();
    static std::vector<HeardNetworkMessage>& Heard();
    static void RegisterMessages();

protected:
    void SetUp() override;
    void TearDown() override;

    NetworkManager& MakeManager();
    // One frame of a manager: it takes slot 13 for its update, as the only manager would.
    void Update(NetworkManager& manager);
    // Frames of every manager until want holds; about two seconds at most.
    bool UpdateUntil(const std::vector<NetworkManager*>& managers, const std::function<bool()>& want);
    // The same with an outside service's double taking its packets each frame.
    bool UpdateUntil(
        const std::vector<NetworkManager*>& managers, ServiceDouble& service, const std::function<bool()>& want);
    bool Logged(const std::string& text) const;
    void AdvanceClock(double seconds);

private:
    std::vector<NetworkManager*> m_Managers;
    Radir::GameObject* m_Listener = nullptr;
};
