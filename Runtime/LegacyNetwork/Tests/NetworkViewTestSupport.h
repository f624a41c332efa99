#pragma once

#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

// In the server's batch 0.
inline const NetworkViewID kServerViewID = NetworkViewID::FromAllocatedID(7);

// A game object with a Transform and a NetworkView that belongs to one manager.
struct ViewObject
{
    NetworkManager* manager = nullptr;
    Radir::GameObject* object = nullptr;
    NetworkView* view = nullptr;
    Transform* transform = nullptr;
};

// Servers and clients on 127.0.0.1 at debug level 2, and view objects destroyed after the test.
class NetworkViewTest : public NetworkTest
{
protected:
    void TearDown() override
    {
        for (ViewObject& object : m_Objects)
            DestroyObjectWithChecks(object.object, true);
        m_Objects.clear();
        NetworkTest::TearDown();
    }

    NetworkManager& StartServer()
    {
        NetworkManager& server = MakeManager();
        EXPECT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
        server.SetDebugLevel(2);
        m_All.push_back(&server);
        return server;
    }

    NetworkManager& MakeClient()
    {
        NetworkManager& client = MakeManager();
        client.SetDebugLevel(2);
        return client;
    }

    void Connect(NetworkManager& client, NetworkManager& server)
    {
        EXPECT_EQ(client.Connect("127.0.0.1", server.GetOwnPort(), ""), 0);
        m_All.push_back(&client);
        const int32_t players = server.GetConnectionCount() + 1;
        EXPECT_TRUE(UpdateUntil(m_All, [&] { return client.IsClient() && server.GetConnectionCount() == players; }));
    }

    NetworkManager& ConnectClient(NetworkManager& server)
    {
        NetworkManager& client = MakeClient();
        Connect(client, server);
        return client;
    }

    ViewObject& MakeView(NetworkManager& manager, const NetworkViewID& id, int32_t mode = 1)
    {
        SetGameManager(kNetworkManagerSlot, &manager);
        ViewObject object;
        object.manager = &manager;
        object.object = CreateGameObject("Viewed", "Transform", "NetworkView", nullptr);
        object.view = static_cast<NetworkView*>(object.object->GetComponentByClass(NetworkView::kClassID));
        object.transform = object.object->GetTransform();
        object.view->SetStateSynchronization(mode);
        object.view->AssignViewID(id);
        m_Objects.push_back(object);
        return m_Objects.back();
    }

    void AddScript(ViewObject& object, const char* className)
    {
        CoreString error;
        Object* behaviour
            = AddComponent(*object.object, MonoBehaviour::kClassID, ScriptingClassFromName("", "", className), &error);
        ASSERT_NE(behaviour, nullptr) << error.c_str();
    }

    static size_t Count(const std::string& text)
    {
        return static_cast<size_t>(std::count_if(LogEntries().begin(), LogEntries().end(),
            [&](const std::string& entry) { return entry.find(text) != std::string::npos; }));
    }

    std::vector<NetworkManager*> m_All;
    std::list<ViewObject> m_Objects;
};
