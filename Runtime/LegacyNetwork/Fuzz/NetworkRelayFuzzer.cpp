// libFuzzer entry over what the outside services send: the relay proxy's wrapped client messages
// (135) and its registration reply (136) to a server behind it, and a facilitator's punch-through
// answers through the NAT plug-in. Built by radir_fuzz_target and run by scripts/fuzz, seeded with
// Fuzz/RelayCorpus. A wrapper must be dropped with a log line, never read past its end.
#include "Platform/NetworkTransport/NatPunchthroughClient.h"
#include "Runtime/LegacyNetwork/Fuzz/NetworkFuzzStart.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"

namespace
{
const transport::NetworkAddress kProxy = transport::NetworkAddress::FromHostOrder(0x7F000001, 4000);

NetworkManager& StartManager()
{
    static NetworkManager* manager = []
    {
        NetworkManager* created = &StartFuzzNetworkManager("NetworkRelayFuzzer");
        created->SetProxyAddress(kProxy);
        created->SetUseProxy(true);
        return created;
    }();
    return *manager;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetworkManager& manager = StartManager();
    if (size == 0)
        return 0;
    transport::TransportPacket packet;
    packet.systemAddress = kProxy;
    // The first byte picks the wrapper; the rest is what the service sent after its id.
    const uint8_t ids[] = {kProxyRelayedMessage, kProxyServerInit, transport::kIdNatPunchthroughSucceededAt};
    const uint8_t id = ids[data[0] % 3];
    packet.bytes.push_back(id);
    packet.bytes.insert(packet.bytes.end(), data + 1, data + size);
    if (id == transport::kIdNatPunchthroughSucceededAt)
    {
        transport::NatPunchthroughClient client;
        client.OpenNAT(manager.GetPeer(), transport::NetworkGUID {1, 0}, kProxy);
        client.OnReceive(manager.GetPeer(), packet);
        return 0;
    }
    manager.HandleMessage(packet, id);
    // Players added by relayed init requests would pile up across runs.
    for (const NetworkPlayerRecord& record : manager.GetPlayerList())
        manager.RemovePlayer(record.address);
    return 0;
}
