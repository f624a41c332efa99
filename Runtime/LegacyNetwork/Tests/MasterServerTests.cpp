#include "Platform/NetworkTransport/DatabaseTable.h"
#include "Runtime/LegacyNetwork/MasterServerInterface.h"
#include "Runtime/LegacyNetwork/Tests/NetworkViewTestSupport.h"

#include <random>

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
        m_Double = std::make_unique<transport::TransportPeer>();
        ASSERT_TRUE(m_Double->Startup(4, 0, "127.0.0.1"));
        ASSERT_TRUE(m_Master->SetMasterServerAddress("127.0.0.1", m_Double->GetInternalID().port));
    }

    // Frames of the server, its master interface and the double until the double gets a row.
    bool ReceiveRow(NetworkManager& server, ReceivedRow& row)
    {
        return UpdateUntil({&server},
            [&]
            {
                m_Master->UpdateNetwork();
                for (TransportPacket* packet = m_Double->Receive(); packet != nullptr; packet = m_Double->Receive())
                {
                    const bool read = ReadRowUpdate(*packet, row);
                    m_Double->DeallocatePacket(packet);
                    if (read)
                        return true;
                }
                return false;
            });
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
            EXPECT_TRUE(Logged("Message from master server: " + c.bytes));
    }
}

TEST_F(MasterServerTest, GarbledHostListsAreDroppedWithoutHarm)
{
    NetworkManager& manager = MakeManager();
    SetGameManager(kNetworkManagerSlot, &manager);
    const TransportPacket reply = HostListReply({HostCells("good", IPColumn({"10.0.0.1"}, 32), "11")});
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
        ASSERT_LE(m_Master->GetHostList().size(), 1u);
    }
}
