// What the master server sends: connection notices, the host list, the row identifier, redirects
// and text messages.
#include "Runtime/LegacyNetwork/MasterServerInterface.h"
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/ObjectModel/NativeMessages.h"

using transport::BitStream;
using transport::CellType;
using transport::DatabaseCell;
using transport::NetworkAddress;
using transport::TransportPacket;

namespace
{
// The master server's own messages.
enum MasterServerMessageID : uint8_t
{
    kHostIdentifier = 200,
    kRedirect = 201,
    kTextMessage = 202,
};

constexpr size_t kIPTextSize = 16;

const DatabaseCell* PresentCell(const transport::DatabaseTable::Row& row, size_t column, CellType type)
{
    return column < row.cells.size() && row.cells[column].present && row.cells[column].type == type ? &row.cells[column]
                                                                                                    : nullptr;
}

int32_t Integer(const transport::DatabaseTable::Row& row, size_t column)
{
    const DatabaseCell* cell = PresentCell(row, column, CellType::kNumeric);
    const double value = cell != nullptr ? cell->number : 0.0;
    return value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<int32_t>(value) : 0;
}

std::string Text(const transport::DatabaseTable::Row& row, size_t column)
{
    const DatabaseCell* cell = PresentCell(row, column, CellType::kText);
    return cell != nullptr ? cell->text : std::string();
}

// Up to the first empty one; a column whose size is no multiple of 16 gives none.
std::vector<std::string> Addresses(const DatabaseCell& cell)
{
    std::vector<std::string> addresses;
    if (cell.bytes.size() % kIPTextSize != 0)
    {
        NetworkErrorAlways(
            0, "Malformed data inside IP information packet. Size was %f", static_cast<double>(cell.bytes.size()));
        return addresses;
    }
    for (size_t at = 0; at < cell.bytes.size(); at += kIPTextSize)
    {
        const char* text = reinterpret_cast<const char*>(cell.bytes.data() + at);
        const std::string address(text, strnlen(text, kIPTextSize));
        if (address.empty())
            break;
        addresses.push_back(address);
    }
    return addresses;
}
} // namespace

void MasterServerInterface::ReadHostList(BitStream& stream)
{
    NetworkInfo(0, "Incoming host list query response from master server.");
    transport::DatabaseTable table;
    m_HostList.clear();
    if (table.Read(stream))
    {
        for (const transport::DatabaseTable::Row& row : table.rows)
        {
            const DatabaseCell* ip = PresentCell(row, 9, CellType::kBinary);
            if (Text(row, 5).empty() || ip == nullptr || ip->bytes.empty() || Integer(row, 10) == 0
                || Text(row, 12).empty())
            {
                NetworkErrorAlways(0, "Received malformed data in the host list from the master server\n");
                continue;
            }
            HostRecord host;
            host.nat = Integer(row, 4) != 0;
            host.gameType = m_GameType;
            host.gameName = Text(row, 5);
            host.connectedPlayers = Integer(row, 6);
            host.playerLimit = Integer(row, 7);
            host.ip = Addresses(*ip);
            host.port = Integer(row, 10);
            host.passwordProtected = Integer(row, 8) != 0;
            host.comment = Text(row, 11);
            host.guid = Text(row, 12);
            m_HostList.push_back(std::move(host));
        }
    }
    NetworkManager::SendMessageToEveryone(kMasterServerEvent, 4);
}

void MasterServerInterface::HandleRedirect(BitStream& stream)
{
    NetworkAddress master;
    NetworkAddress facilitator;
    if (!NetworkMessages::ReadAddress(stream, master) || !NetworkMessages::ReadAddress(stream, facilitator))
    {
        NetworkError(0, "Malformed redirect from master server");
        return;
    }
    NetworkManager& manager = GetNetworkManager();
    manager.ChangeFacilitatorAddress(facilitator);
    manager.SetOldMasterServerAddress(m_MasterServerAddress);
    const NetworkAddress old = m_MasterServerAddress;
    m_MasterServerAddress = master;
    m_RegistrationPending = false;
    m_Registered = false;
    if (manager.IsServer())
    {
        manager.GetPeer().CloseConnection(old, true, 0, transport::kLowPriority);
        NetworkInfo(0, "Redirecting master server host updates to %s", master.ToString().c_str());
        NetworkInfo(0, "Changing facilitator location to %s", facilitator.ToString().c_str());
        SendHostUpdate();
    }
    else
    {
        NetworkInfo(0, "Redirecting master server host list queries to %s", master.ToString().c_str());
        NetworkInfo(0, "Changing facilitator location to %s", facilitator.ToString().c_str());
        CloseQueryPeer();
        RequeryHostList();
    }
}

void MasterServerInterface::HandlePacket(const TransportPacket& packet)
{
    if (packet.length() == 0)
        return;
    BitStream stream(packet.data(), packet.length());
    stream.IgnoreBytes(1);
    const std::string sender = packet.systemAddress.ToString();
    const uint8_t id = packet.data()[0];
    switch (id)
    {
    case transport::kIdConnectionRequestAccepted:
        NetworkInfo(0, "Connected to master server at %s", sender.c_str());
        if (m_RegistrationPending)
        {
            m_RegistrationPending = false;
            // The replay is the pending registration itself, not a repeat: it skips the 2 s
            // gate but keeps the time of the last send for the calls that follow.
            StartRegistration(m_GameType, m_GameName, m_Comment);
        }
        if (m_QueryPending)
        {
            m_QueryPending = false;
            QueryHostList(m_GameType);
        }
        return;
    case transport::kIdConnectionAttemptFailed:
        NetworkErrorAlways(0, "Failed to connect to master server at %s", sender.c_str());
        NetworkManager::SendMessageToEveryone(kFailedToConnectToMasterServer, id);
        m_RegistrationPending = false;
        m_Registered = false;
        return;
    case transport::kIdAlreadyConnected:
        NetworkError(0,
            "Already connected to the master server, the server probably hasn't cleaned up because of an abrupt "
            "disconnection.");
        NetworkManager::SendMessageToEveryone(kFailedToConnectToMasterServer, id);
        m_QueryPending = false;
        return;
    case transport::kIdDisconnectionNotification:
        NetworkInfo(0, "Disconnected from master server");
        NetworkManager::SendMessageToEveryone(kDisconnectedFromMasterServer, id);
        m_QueryPending = false;
        return;
    case transport::kIdConnectionLost:
        if (GetNetworkManager().IsServer())
        {
            NetworkInfo(0, "Lost connection to master server, reconnecting and resending host info");
            m_RegistrationPending = false;
            m_Registered = false;
            SendHostUpdate();
            return;
        }
        NetworkErrorAlways(0, "Connection with master server lost");
        NetworkManager::SendMessageToEveryone(kDisconnectedFromMasterServer, id);
        m_QueryPending = false;
        return;
    case transport::kIdConnectionBanned:
        NetworkErrorAlways(0, "Temporarily banned from the master server");
        NetworkManager::SendMessageToEveryone(kFailedToConnectToMasterServer, id);
        return;
    case transport::kIdDatabaseQueryReply:
        return ReadHostList(stream);
    case transport::kIdDatabaseUnknownTable:
        NetworkErrorAlways(0, "Unkown game type");
        return;
    case transport::kIdDatabaseIncorrectPassword:
        NetworkErrorAlways(0, "Incorrect master server password");
        return;
    default:
        break;
    }
    if (id == kHostIdentifier)
    {
        uint32_t identifier = 0;
        if (!stream.ReadInt32(identifier))
            return;
        NetworkInfo(0, "Received identifier %u from master server", identifier);
        NetworkManager::SendMessageToEveryone(kMasterServerEvent, 3);
        m_HostIdentifier = static_cast<int32_t>(identifier);
    }
    else if (id == kRedirect)
        HandleRedirect(stream);
    else if (id == kTextMessage)
    {
        uint32_t length = 0;
        // The length from the wire is bounded by the bytes that came with it.
        if (!stream.ReadInt32(length) || length < 1 || length > stream.GetNumberOfUnreadBits() / 8)
            return;
        std::string text(length, '\0');
        stream.ReadBytes(text.data(), length);
        NetworkLogAlways(0, "Message from master server: %s", text.c_str());
    }
    else
        NetworkError(0, "Unknown message from master server (%s) %d", sender.c_str(), id);
}
