/*
 * Gives each kit test a private folder, an optional game service and a host whose hooks lead back
 * to the running fixture. Calls into a kit go out through those hooks, answers pass through the
 * service's worker and the main queue, and TakeSent reads what ended up in the script message
 * queue. A test calls StartService first if it needs the service, and Settle before it looks at
 * answers.
 */
#pragma once

#include "NativeKits/NativeKitHost.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace KitTests
{
struct Sent
{
    std::string object;
    std::string method;
    std::string text;
};

// A folder of the test's own, a game service over it, and the host's hooks recording pauses:
// the kit's answers are read off the script message queue, not delivered.
class KitFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-kit-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // and is read only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        SetPlayerDataFolder(m_Folder + "/player");
        // The hooks capture nothing and find the fixture through this pointer, so it is set before
        // the host is installed.
        current = this;
        TakeSent();
        NativeKitHost host;
        host.setPaused = [](bool paused) { current->pauses.push_back(paused); };
        host.rootViewController = [] { return &current->root; };
        host.engineView = [] { return static_cast<View*>(&current->engineView); };
        host.gameService = [] { return current->service.get(); };
        SetNativeKitHost(host);
    }

    void TearDown() override
    {
        // The worker goes idle first, so that what it queued for the main thread runs while the
        // hooks, the service and this fixture still exist.
        if (service != nullptr)
            service->WaitUntilIdle();
        RunMainQueue();
        SetNativeKitHost(NativeKitHost {});
        service.reset();
        TakeSent();
        current = nullptr;
        SetPlayerDataFolder("");
        std::filesystem::remove_all(m_Folder);
    }

    // Store lines written before the service reads them.
    void StartService(const std::string& storeLines = std::string())
    {
        // The temporary stream closes at the end of the statement, so the lines are on disk before
        // the service is made.
        if (!storeLines.empty())
            std::ofstream(m_Folder + "/store.txt") << storeLines;
        service = std::make_unique<GameService>(m_Folder);
        service->SetLocalPlayer(GamePlayer {"me", "Me", "", false}, false);
    }

    // Lets the service and the main queue run until both are quiet.
    void Settle()
    {
        // Work on the main queue may ask the service for more, so one pass is not enough; eight
        // rounds bound the wait.
        for (int round = 0; round < 8; ++round)
        {
            if (service != nullptr)
                service->WaitUntilIdle();
            RunMainQueue();
        }
    }

    static std::vector<Sent> TakeSent()
    {
        // Taking the messages empties the queue, so a second call returns just what was sent in
        // between.
        dynamic_array<QueuedMessage> messages;
        GetSendMessageQueue().TakeAll(messages);
        std::vector<Sent> sent;
        for (const QueuedMessage& message : messages)
            sent.push_back({message.objectName.c_str(), message.methodName.c_str(),
                message.argument.type == ScriptMessageValue::kString ? message.argument.stringValue.c_str() : "?"});
        return sent;
    }

    static inline KitFixture* current = nullptr;
    std::string m_Folder;
    std::unique_ptr<GameService> service;
    std::vector<bool> pauses;
    ViewController root;
    View engineView {Rect {0, 0, 4, 2}};
};
} // namespace KitTests
