#include "Platform/NetworkTransport/DatabaseTable.h"
#include "Runtime/LegacyNetwork/MasterServerInterface.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/Tests/NetworkViewTestSupport.h"

#include <functional>
#include <random>
#include <thread>

using transport::BitStream;
using transport::CellType;
using transport::DatabaseCell;
using transport::DatabaseTable;
using transport::TransportPacket;

namespace
{
// A row update as the master server double received it: column names to numbers.
struct ReceivedRow
{
    std::string table;
    std::map<std::string, double> numbers;
};

bool ReadRowUpdate(const TransportPacket& packet, ReceivedRow& row)
{
    BitStream stream(packet.data(), packet.length());
    uint8_t id = 0;
    uint8_t header[3];
    std::string password;
    uint8_t mode = 0;
    bool hasID = false;
    uint8_t count = 0;
    // Layout: id, 3 header bytes, table, password, mode, a bit telling whether a 4-byte row id
    // follows, then the column count. Another id fails first, before row is touched, so a caller
    // can try packet after packet with the same row.
    if (!stream.ReadUInt8(id) || id != transport::kIdDatabaseUpdateRow || !stream.ReadBytes(header, 3)
        || !transport::DatabaseRequests::ReadText(stream, row.table)
        || !transport::DatabaseRequests::ReadText(stream, password) || !stream.ReadUInt8(mode)
        || !stream.ReadBit(hasID))
        return false;
    uint32_t rowID = 0;
    if ((hasID && !stream.ReadInt32(rowID)) || !stream.ReadUInt8(count))
        return false;
    for (uint8_t i = 0; i < count; ++i)
    {
        std::string name;
        uint8_t type = 0;
        DatabaseCell cell;
        // The type byte comes before the cell because it decides how the cell is read. Text and
        // binary cells aren't kept, but have to be read to reach the next column.
        if (!transport::DatabaseRequests::ReadText(stream, name) || !stream.ReadUInt8(type)
            || !transport::DatabaseRequests::ReadCell(stream, static_cast<CellType>(type), cell))
            return false;
        if (cell.type == CellType::kNumeric)
            row.numbers[name] = cell.number;
    }
    return true;
}

class MasterServerTest : public NetworkViewTest
{
protected:
    void SetUp() override
    {
        NetworkViewTest::SetUp();
        m_Master = static_cast<MasterServerInterface*>(
            Object::CreateByClassID(MasterServerInterface::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kMasterServerInterfaceSlot, m_Master);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the slot is emptied before the object is destroyed, so the table
        // doesn't keep a dead pointer, and the base fixture goes last.
        SetGameManager(kMasterServerInterfaceSlot, nullptr);
        DestroyObjectNow(m_Master);
        if (m_Double)
            m_Double->Shutdown(0);
        m_Double.reset();
        NetworkViewTest::TearDown();
    }

    // A transport peer on 127.0.0.1 standing for the master server.
    void StartDouble()
    {
        // Port 0 leaves the choice of port to the start, so the interface can get its address only
        // afterwards. A test whose registration should arrive calls this before RegisterHost.
        m_Double = std::make_unique<transport::TransportPeer>();
        ASSERT_TRUE(m_Double->Startup(4, 0, "127.0.0.1"));
        ASSERT_TRUE(m_Master->SetMasterServerAddress("127.0.0.1", m_Double->GetInternalID().port));
    }

    // Frames of the server, its master interface and the double until the double gets a row.
    bool ReceiveRow(NetworkManager& server, ReceivedRow& row, transport::TransportPeer* at = nullptr)
    {
        return ReceiveAt(server, at != nullptr ? *at : *m_Double,
            [&](const TransportPacket& packet) { return ReadRowUpdate(packet, row); });
    }

    // Frames until the double takes a packet that want accepts.
    bool ReceiveAt(
        NetworkManager& manager, transport::TransportPeer& at, const std::function<bool(const TransportPacket&)>& want)
    {
        return UpdateUntil({&manager},
            [&]
            {
                m_Master->UpdateNetwork();
                // Stops at the first packet wanted and leaves later ones queued for the next call.
                // The packet is freed right after want returns, so want must copy what it needs.
                for (TransportPacket* packet = at.Receive(); packet != nullptr; packet = at.Receive())
                {
                    const bool wanted = want(*packet);
                    at.DeallocatePacket(packet);
                    if (wanted)
                        return true;
                }
                return false;
            });
    }

    // A server registered on the double with the comment, past the start-up's 2 s; null when the
    // row never came.
    NetworkManager* RegisteredServer(const std::string& comment)
    {
        // The order matters: the double supplies the address and the slot the manager, and only
        // then can RegisterHost connect. On return the row has arrived, so callers can count the 2
        // s from here.
        NetworkManager& server = StartServer();
        StartDouble();
        SetGameManager(kNetworkManagerSlot, &server);
        AdvanceClock(3.0);
        m_Master->RegisterHost("type", "name", comment);
        ReceivedRow row;
        return ReceiveRow(server, row) ? &server : nullptr;
    }

    // Another master server on 127.0.0.1, for redirects.
    std::unique_ptr<transport::TransportPeer> StartSecondDouble()
    {
        // The caller shuts this peer down itself, as TearDown handles only m_Double.
        auto peer = std::make_unique<transport::TransportPeer>();
        EXPECT_TRUE(peer->Startup(4, 0, "127.0.0.1"));
        return peer;
    }

    // A message of the master server as it comes: id first.
    static TransportPacket MasterPacket(const BitStream& stream, const transport::NetworkAddress& from)
    {
        TransportPacket packet;
        packet.bytes.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        packet.systemAddress = from;
        return packet;
    }

    static TransportPacket Redirect(const transport::NetworkAddress& master, const transport::NetworkAddress& from)
    {
        BitStream stream;
        // Message 201 carries two addresses: the new master server's, then a facilitator's, which
        // is the same in each redirect.
        stream.WriteUInt8(201);
        NetworkMessages::WriteAddress(stream, master);
        transport::NetworkAddress facilitator;
        transport::NetworkAddress::FromString("127.0.0.9", 50005, facilitator);
        NetworkMessages::WriteAddress(stream, facilitator);
        return MasterPacket(stream, from);
    }

    std::vector<int> Events() const
    {
        std::vector<int> events;
        for (const HeardNetworkMessage& heard : Heard())
        {
            if (heard.name == "OnMasterServerEvent")
                events.push_back(heard.argument);
        }
        return events;
    }

    MasterServerInterface* m_Master = nullptr;
    std::unique_ptr<transport::TransportPeer> m_Double;
};

DatabaseCell Cell(CellType type, double number, const std::string& text = "", std::vector<uint8_t> bytes = {})
{
    DatabaseCell cell;
    cell.present = true;
    cell.type = type;
    cell.number = number;
    cell.text = text;
    cell.bytes = std::move(bytes);
    return cell;
}

// A host-list reply: the master server's four own columns, then the host columns 4-12.
TransportPacket HostListReply(const std::vector<std::vector<DatabaseCell>>& rows)
{
    DatabaseTable table;
    // The types must line up with HostCells, whose nine cells fill columns 4 to 12: 5 is the name,
    // 9 the binary address column, 10 the port, 11 the comment and 12 the GUID.
    const CellType types[13] = {CellType::kNumeric, CellType::kNumeric, CellType::kNumeric, CellType::kNumeric,
        CellType::kNumeric, CellType::kText, CellType::kNumeric, CellType::kNumeric, CellType::kNumeric,
        CellType::kBinary, CellType::kNumeric, CellType::kText, CellType::kText};
    for (int i = 0; i < 13; ++i)
        table.columns.push_back({"c" + std::to_string(i), types[i]});
    uint32_t id = 1;
    for (const std::vector<DatabaseCell>& cells : rows)
    {
        DatabaseTable::Row row;
        row.id = id++;
        // Four default cells stand for the master server's own columns, so the host cells start at
        // index 4.
        row.cells.resize(4);
        row.cells.insert(row.cells.end(), cells.begin(), cells.end());
        table.rows.push_back(row);
    }
    BitStream stream;
    stream.WriteUInt8(transport::kIdDatabaseQueryReply);
    table.Write(stream);
    TransportPacket packet;
    packet.bytes.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    return packet;
}

std::vector<uint8_t> IPColumn(const std::vector<std::string>& addresses, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    for (size_t i = 0; i < addresses.size(); ++i)
        std::memcpy(bytes.data() + i * 16, addresses[i].data(), addresses[i].size());
    return bytes;
}

std::vector<DatabaseCell> HostCells(const std::string& name, std::vector<uint8_t> ip, const std::string& guid)
{
    return {Cell(CellType::kNumeric, 1), Cell(CellType::kText, 0, name), Cell(CellType::kNumeric, 2),
        Cell(CellType::kNumeric, 8), Cell(CellType::kNumeric, 0), Cell(CellType::kBinary, 0, "", std::move(ip)),
        Cell(CellType::kNumeric, 25000), Cell(CellType::kText, 0, "hello"), Cell(CellType::kText, 0, guid)};
}
} // namespace

TEST_F(MasterServerTest, RegistrationNeedsATypeANameAndARunningPeer)
{
    NetworkManager& manager = MakeManager();
    SetGameManager(kNetworkManagerSlot, &manager);
    // Each case gets one step further than the one before: no type, no name, then no running peer.
    // The events 0, 1 and 2 tell which check stopped it.
    const struct
    {
        const char* type;
        const char* name;
        int event;
    } cases[] = {{"", "name", 0}, {"type", "", 1}, {"type", "name", 2}};
    for (const auto& c : cases)
    {
        Heard().clear();
        AdvanceClock(3.0);
        m_Master->RegisterHost(c.type, c.name, "");
        EXPECT_EQ(Events(), (std::vector<int> {c.event})) << c.type << "/" << c.name;
        EXPECT_FALSE(m_Master->IsRegistered());
    }
    // Without a master-server address nothing is contacted.
    ASSERT_TRUE(manager.InitializeServer(4, 0, "127.0.0.1"));
    AdvanceClock(3.0);
    m_Master->RegisterHost("type", "name", "");
    EXPECT_FALSE(m_Master->IsRegistrationPending());
    EXPECT_EQ(manager.GetPeer().NumberOfConnections(), 0);
    EXPECT_TRUE(Logged("Cannot resolve master server address"));
}

TEST_F(MasterServerTest, ARegistrationCountsTheServerUnlessDedicatedAndRepeatsWaitTwoSeconds)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
    m_All.push_back(&server);
    for (int i = 0; i < 3; ++i)
        ConnectClient(server);
    StartDouble();
    SetGameManager(kNetworkManagerSlot, &server);
    // Dedicated, the three clients count as 3 of 8. Otherwise the server itself counts as a player
    // and raises both numbers by one, to 4 of 9 further down.
    m_Master->SetDedicatedServer(true);
    AdvanceClock(3.0);
    m_Master->RegisterHost("type", "name", "comment");
    EXPECT_TRUE(m_Master->IsRegistrationPending());
    ReceivedRow row;
    ASSERT_TRUE(ReceiveRow(server, row));
    EXPECT_EQ(row.table, "type");
    EXPECT_EQ(row.numbers["Connected players"], 3.0);
    EXPECT_EQ(row.numbers["Player limit"], 8.0);
    EXPECT_EQ(row.numbers["Port"], server.GetOwnPort());
    EXPECT_TRUE(m_Master->IsRegistered());

    m_Master->SetDedicatedServer(false);
    // 1 s after the last send the call is ignored and the row keeps 3 players; at 2.5 s it goes
    // through.
    AdvanceClock(1.0);
    m_Master->RegisterHost("type", "name", "comment");
    EXPECT_EQ(m_Master->GetHostRow()[2].value.number, 3.0);
    AdvanceClock(1.5);
    m_Master->RegisterHost("type", "name", "comment");
    ASSERT_TRUE(ReceiveRow(server, row));
    EXPECT_EQ(row.numbers["Connected players"], 4.0);
    EXPECT_EQ(row.numbers["Player limit"], 9.0);
}

TEST_F(MasterServerTest, PeriodicUpdatesSkipAOneCharacterName)
{
    NetworkManager& server = MakeManager();
    server.SetDebugLevel(1);
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
    StartDouble();
    SetGameManager(kNetworkManagerSlot, &server);
    // Both names register, but only the one of two characters gets the periodic update. The
    // dedicated flag goes on in the first round and off in the second, which changes the player
    // numbers each time.
    for (const char* name : {"x", "xy"})
    {
        LogEntries().clear();
        AdvanceClock(3.0);
        m_Master->RegisterHost("type", name, "");
        ReceivedRow row;
        ASSERT_TRUE(ReceiveRow(server, row)) << name;
        // A change for the update to carry.
        m_Master->SetDedicatedServer(std::string(name) == "x");
        AdvanceClock(11.0);
        m_Master->UpdateNetwork();
        EXPECT_EQ(Logged("Sent new host update to master server"), std::string(name) == "xy") << name;
    }
}

TEST_F(MasterServerTest, HostListRowsAreCheckedAndABadAddressColumnKeepsItsHost)
{
    NetworkManager& manager = MakeManager();
    SetGameManager(kNetworkManagerSlot, &manager);
    // The 32-byte address column is two slots, one of them empty, and yields one address. 20 is no
    // multiple of 16, so that host is kept without addresses, while the host without a GUID is
    // dropped, leaving 2 of 3. Event 4 comes once for the whole reply, not per row.
    const TransportPacket reply = HostListReply({
        HostCells("good", IPColumn({"10.0.0.1"}, 32), "11"),
        HostCells("twenty", IPColumn({"10.0.0.2"}, 20), "12"),
        HostCells("noguid", IPColumn({"10.0.0.3"}, 16), ""),
    });
    m_Master->HandlePacket(reply);
    ASSERT_EQ(m_Master->GetHostList().size(), 2u);
    const HostRecord& good = m_Master->GetHostList()[0];
    EXPECT_EQ(good.gameName, "good");
    EXPECT_TRUE(good.nat);
    EXPECT_EQ(good.ip, (std::vector<std::string> {"10.0.0.1"}));
    EXPECT_EQ(good.port, 25000);
    EXPECT_EQ(good.playerLimit, 8);
    EXPECT_EQ(good.comment, "hello");
    EXPECT_EQ(good.guid, "11");
    EXPECT_EQ(m_Master->GetHostList()[1].gameName, "twenty");
    EXPECT_TRUE(m_Master->GetHostList()[1].ip.empty());
    EXPECT_TRUE(Logged("Malformed data inside IP information packet. Size was 20.000000"));
    EXPECT_TRUE(Logged("Received malformed data in the host list from the master server"));
    EXPECT_EQ(Events(), (std::vector<int> {4}));
}

TEST_F(MasterServerTest, TextMessagesAreBoundedByTheBytesThatCame)
{
    NetworkManager& manager = MakeManager();
    SetGameManager(kNetworkManagerSlot, &manager);
    // A message is id 202, a 4-byte length and the bytes. A length of 0, one of 1000 with 5 bytes
    // present, and one so near the 32-bit limit that adding 16 would wrap to 0 must all go
    // unlogged.
    const struct
    {
        uint32_t length;
        std::string bytes;
        bool logged;
    } cases[] = {{5, "hello", true}, {0, "", false}, {1000, "short", false}, {0xFFFFFFF0u, "", false}};
    for (const auto& c : cases)
    {
        LogEntries().clear();
        BitStream stream;
        stream.WriteUInt8(202);
        stream.WriteInt32(c.length);
        stream.WriteBytes(c.bytes.data(), c.bytes.size());
        TransportPacket packet;
        packet.bytes.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        m_Master->HandlePacket(packet);
        EXPECT_EQ(Logged("Message from master server:"), c.logged) << c.length;
        if (c.logged)
        {
            EXPECT_TRUE(Logged("Message from master server: " + c.bytes));
        }
    }
}

TEST_F(MasterServerTest, GarbledHostListsAreDroppedWithoutHarm)
{
    NetworkManager& manager = MakeManager();
    SetGameManager(kNetworkManagerSlot, &manager);
    const TransportPacket reply = HostListReply({HostCells("good", IPColumn({"10.0.0.1"}, 32), "11")});
    // The fixed seed gives the same random sequence in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i)
    {
        TransportPacket garbled = reply;
        garbled.bytes.resize(1 + random() % garbled.bytes.size());
        for (int flips = 0; flips < 3; ++flips)
            garbled.bytes[1 + random() % (garbled.bytes.size() - 1 + (garbled.bytes.size() == 1))] ^= 1u
                << (random() % 8);
        garbled.bytes[0] = transport::kIdDatabaseQueryReply;
        m_Master->HandlePacket(garbled);
        // The reply holds one host, so damage may not produce a second, nor may hosts pile up over
        // the rounds.
        ASSERT_LE(m_Master->GetHostList().size(), 1u);
    }
}

TEST_F(MasterServerTest, ARegistrationRightAfterStartUpGoes)
{
    NetworkManager& server = StartServer();
    StartDouble();
    SetGameManager(kNetworkManagerSlot, &server);
    // There is no clock step before this: the 2 s wait counts from the last send, not from
    // start-up, and nothing has been sent yet.
    m_Master->RegisterHost("type", "name", "");
    EXPECT_TRUE(m_Master->IsRegistrationPending());
}

TEST_F(MasterServerTest, TheReplayedRegistrationStillHoldsBackASecondOneForTwoSeconds)
{
    NetworkManager* registered = RegisteredServer("first");
    ASSERT_NE(registered, nullptr);
    NetworkManager& server = *registered;
    ASSERT_TRUE(m_Master->IsRegistered());
    // 1 s after the send "second" is ignored; at 2.5 s "third" replaces the row. Entry 7 of the
    // host row is the comment, which shows whose call got through.
    AdvanceClock(1.0);
    m_Master->RegisterHost("type", "name", "second");
    EXPECT_EQ(m_Master->GetHostRow()[7].value.text, "first");
    AdvanceClock(1.5);
    m_Master->RegisterHost("type", "name", "third");
    EXPECT_EQ(m_Master->GetHostRow()[7].value.text, "third");

    // A replay whose connection can't start sends nothing and must not clear the last send.
    AdvanceClock(3.0);
    m_Master->RegisterHost("type", "name", "fourth");
    ASSERT_EQ(m_Master->GetHostRow()[7].value.text, "fourth");
    // The connection is closed and its loss reported by hand, which puts the registration back to
    // pending. The peer is then shut down, so the accepted message below sets off a replay that
    // can't go out.
    server.GetPeer().CloseConnection(m_Master->GetMasterServerAddress(), false);
    m_Master->HandlePacket(MasterPacket(
        []
        {
            BitStream stream;
            stream.WriteUInt8(transport::kIdConnectionLost);
            return stream;
        }(),
        m_Master->GetMasterServerAddress()));
    ASSERT_TRUE(m_Master->IsRegistrationPending());
    server.GetPeer().Shutdown(0);
    BitStream accepted;
    accepted.WriteUInt8(transport::kIdConnectionRequestAccepted);
    m_Master->HandlePacket(MasterPacket(accepted, m_Master->GetMasterServerAddress()));
    EXPECT_FALSE(m_Master->IsRegistrationPending());
    Heard().clear();
    // 0.5 s after "fourth" the call must be held back silently. Had the last send been forgotten,
    // the call would go on to the stopped peer and raise event 2.
    AdvanceClock(0.5);
    m_Master->RegisterHost("type", "name", "fifth");
    EXPECT_EQ(Events(), std::vector<int> {});
}

TEST_F(MasterServerTest, TheHostNameSettingResolvesAnAddressWithoutAHost)
{
    NetworkManager& server = StartServer();
    StartDouble();
    SetGameManager(kNetworkManagerSlot, &server);
    const uint16_t port = m_Double->GetInternalID().port;
    ASSERT_TRUE(m_Master->SetMasterServerAddress("0.0.0.0", port));
    AdvanceClock(3.0);
    m_Master->RegisterHost("type", "name", "");
    EXPECT_TRUE(Logged("Cannot resolve master server address"));
    EXPECT_FALSE(m_Master->IsRegistrationPending());

    m_Master->SetMasterServerHostName("localhost");
    m_Master->RegisterHost("type", "name", "");
    EXPECT_EQ(m_Master->GetMasterServerAddress().ToString(), "127.0.0.1:" + std::to_string(port));
    ReceivedRow row;
    EXPECT_TRUE(ReceiveRow(server, row));
}

TEST_F(MasterServerTest, DisconnectRemovesTheRowAndClosesTheQueryPeer)
{
    NetworkManager* registered = RegisteredServer("");
    ASSERT_NE(registered, nullptr);
    NetworkManager& server = *registered;
    // Message 200 gives the registered host its identifier, here 42. It travels over the
    // connection, hence the frames until it shows.
    BitStream identifier;
    identifier.WriteUInt8(200);
    identifier.WriteInt32(42);
    ASSERT_TRUE(m_Double->Send(
        identifier, transport::kHighPriority, transport::kReliableOrdered, 0, server.GetPeer().GetInternalID(), false));
    ASSERT_TRUE(UpdateUntil({&server},
        [&]
        {
            m_Double->Receive();
            return m_Master->GetHostIdentifier() == 42;
        }));
    // Gives the last check a query that Disconnect has to end.
    m_Master->QueryHostList("type");

    server.Disconnect(100, true);
    EXPECT_EQ(m_Master->GetHostIdentifier(), -1);
    EXPECT_FALSE(m_Master->IsRegistered());
    uint32_t removed = 0;
    // Waits up to about 1 s of real time (200 times 5 ms) without updating the server, so the
    // removal has to go out without further frames. removed stays 0 until the row id is read.
    for (int i = 0; i < 200 && removed == 0; ++i)
    {
        for (TransportPacket* packet = m_Double->Receive(); packet != nullptr; packet = m_Double->Receive())
        {
            BitStream stream(packet->data(), packet->length());
            uint8_t id = 0;
            uint8_t header[3];
            std::string table;
            std::string password;
            // Starts like a row update, but the row id follows the password directly.
            if (stream.ReadUInt8(id) && id == transport::kIdDatabaseRemoveRow && stream.ReadBytes(header, 3)
                && transport::DatabaseRequests::ReadText(stream, table)
                && transport::DatabaseRequests::ReadText(stream, password))
                stream.ReadInt32(removed);
            m_Double->DeallocatePacket(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(removed, 42u);
    EXPECT_FALSE(m_Master->IsQueryPeerActive());
}

TEST_F(MasterServerTest, ARedirectMovesAServersUpdatesAndAClientsQuery)
{
    NetworkManager* registered = RegisteredServer("");
    ASSERT_NE(registered, nullptr);
    NetworkManager& server = *registered;
    std::unique_ptr<transport::TransportPeer> moved = StartSecondDouble();
    const transport::NetworkAddress old = m_Master->GetMasterServerAddress();
    m_Master->HandlePacket(Redirect(moved->GetInternalID(), old));
    EXPECT_EQ(m_Master->GetMasterServerAddress(), moved->GetInternalID());
    EXPECT_TRUE(Logged("Redirecting master server host updates to " + moved->GetInternalID().ToString()));
    EXPECT_FALSE(server.GetPeer().IsConnected(old, false, false));
    ReceivedRow again;
    // RegisterHost isn't called again: the redirect alone must bring the row to the new master
    // server.
    EXPECT_TRUE(ReceiveRow(server, again, moved.get()));
    EXPECT_EQ(again.table, "type");

    // A client asks the new master server for the list instead.
    NetworkManager& client = MakeClient();
    // With a client in the slot the same message redirects the query instead. The address is first
    // put back to m_Double, since the redirect above moved it, and the query has to arrive there
    // before it can be redirected.
    SetGameManager(kNetworkManagerSlot, &client);
    ASSERT_TRUE(m_Master->SetMasterServerAddress("127.0.0.1", m_Double->GetInternalID().port));
    m_Master->QueryHostList("type");
    const auto isQuery = [](const TransportPacket& packet)
    { return packet.length() > 0 && packet.data()[0] == transport::kIdDatabaseQuery; };
    ASSERT_TRUE(ReceiveAt(client, *m_Double, isQuery));
    m_Master->HandlePacket(Redirect(moved->GetInternalID(), m_Master->GetMasterServerAddress()));
    EXPECT_TRUE(Logged("Redirecting master server host list queries to " + moved->GetInternalID().ToString()));
    EXPECT_TRUE(ReceiveAt(client, *moved, isQuery));
    moved->Shutdown(0);
}
