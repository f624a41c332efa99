// libFuzzer entry over received network messages: the transport's RPC decoding and the network
// manager's dispatch of a packet (as a server, then as a client), the master server's messages
// and host-list tables, the message readers and the view-id and packer reads. Built by radir_fuzz_target and run by
// scripts/fuzz, seeded with Fuzz/Corpus. Garbage must be dropped with a log line, never read past its end.
#include "Platform/NetworkTransport/TransportPeer.h"
#include "Runtime/LegacyNetwork/Fuzz/NetworkFuzzStart.h"
#include "Runtime/LegacyNetwork/MasterServerInterface.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/StatePacker.h"

#include <string>

namespace
{
NetworkManager& StartManager()
{
    static NetworkManager* manager = []
    {
        NetworkManager* created = &StartFuzzNetworkManager("NetworkMessageFuzzer");
        SetGameManager(kMasterServerInterfaceSlot,
            static_cast<MasterServerInterface*>(
                Object::CreateByClassID(MasterServerInterface::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        return created;
    }();
    return *manager;
}

void ReadEveryWay(const uint8_t* data, size_t size)
{
    transport::BitStream stream(data, size);
    NetworkMessages::ClientInitReply reply;
    NetworkMessages::ReadClientInitReply(stream, reply);
    stream.ResetReadPointer();
    NetworkMessages::RemoveRPCs remove;
    NetworkMessages::ReadRemoveRPCs(stream, remove);
    stream.ResetReadPointer();
    NetworkViewID id;
    id.Read(stream);
    stream.ResetReadPointer();
    std::vector<uint8_t> record;
    StatePacker packer(stream, &record, data, static_cast<int32_t>(size), true);
    std::string text;
    float number = 0;
    packer.Serialize(text);
    packer.Serialize(number, 0.1f);
    packer.Serialize(id);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetworkManager& manager = StartManager();
    ReadEveryWay(data, size);
    if (size == 0)
        return 0;
    transport::TransportPacket packet;
    packet.systemAddress = transport::NetworkAddress::FromHostOrder(0x7F000001, 4000);
    packet.bytes.assign(data, data + size);
    uint8_t id = data[0];
    if (id == transport::kIdTimestamp)
        id = size >= 10 ? data[9] : static_cast<uint8_t>(transport::kIdTimestamp);
    manager.GetPeer().HandleRPCPacket(data, static_cast<uint32_t>(size), packet.systemAddress);
    // Connection notices would start or end connections; the rest is what a peer can be sent.
    if (id >= 127 || id == transport::kIdRemoteProcedureCall || id == transport::kIdTimestamp)
        manager.HandleMessage(packet, id);
    // Master-server traffic except the connection notices, which would start connections.
    if (id == 78 || id == 79 || id == 80 || id >= 200)
        GetMasterServerInterface().HandlePacket(packet);
    return 0;
}
