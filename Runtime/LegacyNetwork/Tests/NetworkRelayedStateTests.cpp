#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/Tests/NetworkViewTestSupport.h"
#include "Runtime/LegacyNetwork/Tests/ServiceDoubles.h"

using transport::TransportPacket;

namespace
{
class RelayedStateTest : public NetworkViewTest
{
protected:
    NetworkManager& BehindProxy(RelayProxyDouble& proxy)
    {
        NetworkManager& manager = MakeClient();
        manager.SetUseProxy(true);
        manager.SetProxyAddress(proxy.Address());
        return manager;
    }

    bool Run(RelayProxyDouble& proxy, const std::function<bool()>& want) { return UpdateUntil(m_All, proxy, want); }
};
} // namespace

TEST_F(RelayedStateTest, StatesTravelBothWaysThroughTheProxyAndAClientTakesThemOnlyFromIt)
{
    RelayProxyDouble proxy(40123);
    NetworkManager& server = BehindProxy(proxy);
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
    NetworkManager& client = BehindProxy(proxy);
    ASSERT_EQ(client.Connect("127.0.0.1", server.GetOwnPort(), ""), 0);
    m_All = {&server, &client};
    ASSERT_TRUE(Run(proxy, [&] { return client.IsClient() && server.GetConnectionCount() == 1; }));

    // Server to client: the 134 wrapper, delivered by the proxy.
    ViewObject& serverSent = MakeView(server, kServerViewID);
    ViewObject& clientReceived = MakeView(client, kServerViewID);
    serverSent.transform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    SetGameManager(kNetworkManagerSlot, &server);
    serverSent.view->SendStateToAllButOwner();
    ASSERT_TRUE(Run(proxy, [&] { return clientReceived.view->HasReceivedInitialState(); }));
    EXPECT_EQ(clientReceived.transform->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));

    // Client to server: 133 first, the proxy's 135 names the client.
    const NetworkViewID clientID = NetworkViewID::FromAllocatedID(60);
    ViewObject& clientSent = MakeView(client, clientID);
    ViewObject& serverReceived = MakeView(server, clientID);
    EXPECT_EQ(serverReceived.view->GetOwnerAddress(), server.GetPlayerList()[0].address);
    clientSent.transform->SetLocalPosition(Vector3f(4.0f, 5.0f, 6.0f));
    SetGameManager(kNetworkManagerSlot, &client);
    clientSent.view->SendState(client.GetServerAddress(), false);
    ASSERT_TRUE(Run(proxy, [&] { return serverReceived.view->HasReceivedInitialState(); }));
    EXPECT_EQ(serverReceived.transform->GetLocalPosition(), Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_NE(proxy.Find(kProxyStatePrefix), nullptr);
    EXPECT_TRUE(Count("through proxy") >= 1u);

    // The server's state straight from the server's own address is not the proxy's: dropped.
    const TransportPacket* wrapper = proxy.Find(kProxyRelayToClient);
    ASSERT_NE(wrapper, nullptr);
    const size_t applied = Count("Received state update for view ID");
    TransportPacket direct;
    transport::NetworkAddress::FromString("127.0.0.1", server.GetOwnPort(), direct.systemAddress);
    for (const TransportPacket& packet : proxy.Received())
    {
        if (packet.data()[0] == kProxyRelayToClient && packet.length() > 17 && packet.data()[16] == kStateInitial)
            direct.bytes.assign(packet.bytes.begin() + 7, packet.bytes.end());
    }
    ASSERT_FALSE(direct.bytes.empty());
    SetGameManager(kNetworkManagerSlot, &client);
    client.HandleMessage(direct, kStateInitial);
    EXPECT_EQ(Count("Received state update for view ID"), applied);
}
