/*
 * Keeps this server's row on a master server up to date and asks that server for host lists.
 * Registration runs over the network manager's peer, whose master server packets come back through
 * DivertedPacket; queries run over m_QueryPeer, which UpdateNetwork polls. Both paths end in
 * HandlePacket. A call that finds no connection starts one, sets its pending flag and returns, so
 * the sending has to wait for a later step. UpdateNetwork also resends the row at intervals and
 * closes the idle query peer. The game type field is shared by registration and queries.
 */
#include "Runtime/LegacyNetwork/MasterServerInterface.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/LegacyNetwork/LocalAddresses.h"
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>
#include <cstring>

using transport::BitStream;
using transport::CellType;
using transport::DatabaseCell;
using transport::DatabaseColumnUpdate;
using transport::NetworkAddress;
using transport::TransportPacket;

RADIR_IMPLEMENT_OBJECT_CLASS(MasterServerInterface)
RADIR_IMPLEMENT_RUN_TRANSFER(MasterServerInterface)

namespace
{
// These values index m_HostRow and the parallel name, type and value arrays in the constructor and
// FillHostRow. Reordering or adding a column means changing all of them together.
enum HostRowColumn
{
    kColumnNat,
    kColumnGameName,
    kColumnConnectedPlayers,
    kColumnPlayerLimit,
    kColumnPasswordProtected,
    kColumnIPAddress,
    kColumnPort,
    kColumnComment,
    kHostRowColumns,
};

// Must equal the 16-byte slot that GetLocalIPAddresses writes, since FillHostRow copies the slots
// as they are.
constexpr size_t kAddressSlot = 16;
constexpr double kRegistrationRepeat = 2.0;
constexpr double kQueryPeerIdle = 20.0;

void Event(const NativeMessage& message, int32_t value)
{
    NetworkManager::SendMessageToEveryone(message, value);
}

void LogError(const char* text)
{
    // The text goes in as an argument, so a percent sign in it is not taken as a format.
    NetworkErrorAlways(0, "%s", text);
}

DatabaseCell Numeric(double value)
{
    DatabaseCell cell;
    cell.present = true;
    cell.type = CellType::kNumeric;
    cell.number = value;
    return cell;
}

DatabaseCell Text(const std::string& value)
{
    DatabaseCell cell;
    cell.present = true;
    cell.type = CellType::kText;
    cell.text = value;
    return cell;
}

} // namespace

// Dereferences the slot, so the manager must exist. Code that may run without it uses the pointer
// form, as DivertedPacket does.
MasterServerInterface& GetMasterServerInterface()
{
    return *static_cast<MasterServerInterface*>(GetGameManager(kMasterServerInterfaceSlot));
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetGameManagerPtr(kMasterServerInterfaceSlot));
}

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_QueryPeer(std::make_unique<transport::TransportPeer>())
    , m_MasterServerAddress(NetworkAddress::FromHostOrder(0, kDefaultPort))
{
    const char* names[kHostRowColumns] = {
        "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "Comment"};
    const CellType types[kHostRowColumns] = {CellType::kNumeric, CellType::kText, CellType::kNumeric,
        CellType::kNumeric, CellType::kNumeric, CellType::kBinary, CellType::kNumeric, CellType::kText};
    // Names and types are set once here; FillHostRow later replaces only the values.
    m_HostRow.resize(kHostRowColumns);
    for (int i = 0; i < kHostRowColumns; ++i)
    {
        m_HostRow[i].name = names[i];
        m_HostRow[i].value.type = types[i];
    }
    m_LastQueryTime = Now();
}

MasterServerInterface::~MasterServerInterface() = default;

void MasterServerInterface::CleanupBeforeDestroy()
{
    if (m_QueryPeer)
        m_QueryPeer->Shutdown(0);
    // From here on the pointer is null, which UpdateNetwork and IsQueryPeerActive test for.
    m_QueryPeer.reset();
    Super::CleanupBeforeDestroy();
}

double MasterServerInterface::Now() const
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRealtime() : 0.0;
}

bool MasterServerInterface::SetMasterServerAddress(const std::string& address, uint16_t port)
{
    return NetworkAddress::FromString(address, port, m_MasterServerAddress);
}

// No default host name: an address without a host is never contacted.
bool MasterServerInterface::ResolveAddress()
{
    return NetworkManager::ResolveServerAddress(m_MasterServerAddress, m_MasterServerHostName,
        "Cannot resolve master server address, you must be connected to the internet before using it or set the "
        "address to something accessible to you.");
}

// Refreshed before every use: the manager's peer may have been made anew since the last.
transport::LightweightDatabaseClient& MasterServerInterface::RegistrationClient()
{
    m_RegistrationClient.Attach(GetNetworkManager().GetPeer());
    return m_RegistrationClient;
}

void MasterServerInterface::RegisterHost(
    const std::string& gameType, const std::string& gameName, const std::string& comment)
{
    // A call while a connection is being made, or within 2 seconds of the last row sent, is
    // dropped without an event. The start value of -1000 lets the first call through even at time
    // 0.
    if (m_RegistrationPending || Now() - m_LastHostUpdateTime < kRegistrationRepeat)
        return;
    StartRegistration(gameType, gameName, comment);
}

// Checks the input before storing it, so a refused call leaves the previous names in place. Each
// refusal sends the same event with its own code: 0 for the game type, 1 for the game name, 2 for
// a server that is not running.
void MasterServerInterface::StartRegistration(
    const std::string& gameType, const std::string& gameName, const std::string& comment)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (gameType.empty())
    {
        LogError("Empty game type given during host registration, aborting");
        return Event(kMasterServerEvent, 0);
    }
    if (gameName.empty())
    {
        LogError("Empty game name given during host registration, aborting");
        return Event(kMasterServerEvent, 1);
    }
    if (manager == nullptr || manager->GetOwnPort() == 0)
    {
        LogError("It's not possible to register a host until it is running.");
        return Event(kMasterServerEvent, 2);
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    m_RegistrationClient.Attach(manager->GetPeer());
    // Sends at once only if the master server is already connected. Otherwise the stored names
    // wait while the connection is made.
    if (EnsureRegistrationConnection())
        SendRegistration();
}

void MasterServerInterface::SendRegistration()
{
    // The result is ignored on purpose of the call: a registration sends the row even if nothing
    // in it changed, unlike SendHostUpdate.
    FillHostRow();
    m_LastHostUpdateTime = Now();
    SendRowUpdate(-1);
    NetworkLog(0,
        "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, "
        "\"%s\"",
        m_HostRow[kColumnNat].value.number != 0.0 ? "" : "non-", m_GameName.c_str(),
        static_cast<int>(m_HostRow[kColumnConnectedPlayers].value.number),
        static_cast<int>(m_HostRow[kColumnPlayerLimit].value.number),
        m_HostRow[kColumnPasswordProtected].value.number != 0.0 ? "password protected" : "not password protected",
        m_Comment.c_str());
    m_Registered = true;
}

// True only when a connection is already up. False covers both an address that did not resolve and
// a connection that was just requested, so callers must send nothing on false.
bool MasterServerInterface::EnsureRegistrationConnection()
{
    if (!ResolveAddress())
        return false;
    NetworkManager& manager = GetNetworkManager();
    transport::TransportPeer& peer = manager.GetPeer();
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        return true;
    ConnectForRegistration();
    return false;
}

void MasterServerInterface::ConnectForRegistration()
{
    NetworkManager& manager = GetNetworkManager();
    // Set before connecting, so that the answer to this attempt already reaches DivertedPacket.
    manager.SetMasterServerDiversion(m_MasterServerAddress, &DivertedPacket);
    if (!manager.GetPeer().Connect(
            m_MasterServerAddress.ToString(false), m_MasterServerAddress.port, nullptr, 0, 0, 12, 500))
    {
        LogError("Internal error while attempting to connect to master server\n");
        return Event(kFailedToConnectToMasterServer, -5);
    }
    NetworkInfo(0, "Attempting to connect to master server at %s:%d", m_MasterServerAddress.ToString(false).c_str(),
        m_MasterServerAddress.port);
    // Set only once the attempt has begun; a refused Connect leaves it false, and RegisterHost can
    // be tried again. While set, it holds back both RegisterHost and the periodic update.
    m_RegistrationPending = true;
}

void MasterServerInterface::SendRowUpdate(int64_t rowID)
{
    RegistrationClient().UpdateRow(m_DatabaseHeader, m_GameType, "", 1, rowID, m_HostRow, m_MasterServerAddress, false);
}

void MasterServerInterface::SendHostUpdate()
{
    // FillHostRow comes second because it overwrites the row: run without a connection, it would
    // mark the change as seen and the next call would find nothing to send. An unchanged row also
    // leaves the time stamp alone, so UpdateNetwork compares again on its next pass.
    if (!EnsureRegistrationConnection() || !FillHostRow())
        return;
    m_LastHostUpdateTime = Now();
    // -1 means no row identifier is known, and the row goes out as a new one.
    if (m_HostIdentifier == -1)
    {
        SendRowUpdate(-1);
        NetworkInfo(0, "Sent new host update to master server");
    }
    else
    {
        SendRowUpdate(m_HostIdentifier);
        NetworkInfo(0, "Sent host update to master server with identifier %d", m_HostIdentifier);
    }
    m_Registered = true;
}

// True when the row changed and was refilled.
bool MasterServerInterface::FillHostRow()
{
    NetworkManager& manager = GetNetworkManager();
    char addresses[160];
    const int count = GetLocalIPAddresses(addresses);
    if (count == 0)
        LogError("Could not retrieve internal IP address. Host registration failed.");
    // The cell holds whole slots with their NUL padding: two addresses give 32 bytes.
    const std::vector<uint8_t> ipBytes(addresses, addresses + count * kAddressSlot);
    // Unless the server is dedicated, the host counts as a player in both numbers: 3 connections
    // of at most 8 are announced as 4 of 9.
    const int32_t self = m_DedicatedServer ? 0 : 1;
    const double values[kHostRowColumns]
        = {manager.GetUseNat() ? 1.0 : 0.0, 0.0, static_cast<double>(manager.GetConnectionCount() + self),
            static_cast<double>(manager.GetMaxConnections() + self), manager.HasIncomingPassword() ? 1.0 : 0.0, 0.0,
            static_cast<double>(manager.GetOwnPort()), 0.0};
    // A row never filled, or one without any address, counts as changed, whatever the other
    // columns hold.
    bool same = m_HostRow[kColumnGameName].value.present && m_HostRow[kColumnGameName].value.text == m_GameName
        && m_HostRow[kColumnComment].value.text == m_Comment && !ipBytes.empty()
        && m_HostRow[kColumnIPAddress].value.bytes == ipBytes;
    for (int column : {kColumnNat, kColumnConnectedPlayers, kColumnPlayerLimit, kColumnPasswordProtected, kColumnPort})
        same = same && m_HostRow[column].value.number == values[column];
    if (same)
        return false;
    for (int column : {kColumnNat, kColumnConnectedPlayers, kColumnPlayerLimit, kColumnPasswordProtected, kColumnPort})
        m_HostRow[column].value = Numeric(values[column]);
    m_HostRow[kColumnGameName].value = Text(m_GameName);
    m_HostRow[kColumnComment].value = Text(m_Comment);
    DatabaseCell ip;
    ip.present = true;
    ip.type = CellType::kBinary;
    ip.bytes = ipBytes;
    m_HostRow[kColumnIPAddress].value = ip;
    return true;
}

void MasterServerInterface::UnregisterHost()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    // A manager that never ran has no peer to make here.
    if (manager != nullptr && manager->GetOwnPort() != 0 && manager->GetPeer().IsConnected(m_MasterServerAddress))
    {
        // Removal needs the identifier and the game type, so it must come before the fields are
        // cleared below. Those are cleared even when the master server is not connected.
        if (m_HostIdentifier != -1)
            RegistrationClient().RemoveRow(m_DatabaseHeader, m_GameType, "", static_cast<uint32_t>(m_HostIdentifier),
                m_MasterServerAddress, false);
        if (manager->IsServer())
            m_RegistrationClient.Detach();
    }
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Stamped before any check, so even a call that is then dropped postpones the idle shutdown in
    // UpdateNetwork.
    m_LastQueryTime = Now();
    if (m_QueryPending)
        return;
    if (gameType.empty())
        return LogError("Empty game type given in QueryHostList(), aborting query.");
    // Kept in the field because RequeryHostList reads it from there.
    m_GameType = gameType;
    if (!ResolveAddress())
        return;
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(m_DatabaseHeader, m_GameType, "", m_MasterServerAddress, false);
        return;
    }
    ConnectQueryPeer();
    m_QueryPending = true;
}

void MasterServerInterface::ConnectQueryPeer()
{
    // The peer is started only if it is not running, with room for one connection.
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 0))
        return Event(kFailedToConnectToMasterServer, -2);
    m_QueryClient.Attach(*m_QueryPeer);
    if (!m_QueryPeer->Connect(
            m_MasterServerAddress.ToString(false), m_MasterServerAddress.port, nullptr, 0, 0, 12, 500))
    {
        // The event goes out only when the peer has no connection at all; otherwise the failure is
        // just logged.
        if (m_QueryPeer->NumberOfConnections() < 1)
        {
            LogError("Internal error while attempting to connect to master server.");
            Event(kFailedToConnectToMasterServer, -3);
        }
        else
            LogError("Internal error while connecting to master server. Too many connected peers.");
    }
}

void MasterServerInterface::CloseQueryPeer()
{
    m_QueryPeer->Shutdown(200, 0, transport::kLowPriority);
    m_QueryClient.Detach();
}

void MasterServerInterface::UpdateNetwork()
{
    if (!m_QueryPeer)
        return;
    const double now = Now();
    // A one-character name registers but is never refreshed.
    if (m_UpdateInterval >= 1 && m_Registered && now - m_LastHostUpdateTime > m_UpdateInterval && m_GameName.size() >= 2
        && !m_RegistrationPending)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // Closes the query peer after more than 20 seconds without a query, but not while a host is
    // registered or registering.
    if (!m_Registered && !m_RegistrationPending && now - m_LastQueryTime > kQueryPeerIdle)
        m_QueryPeer->Shutdown(50, 0, transport::kLowPriority);
    for (TransportPacket* packet = m_QueryPeer->Receive(); packet != nullptr; packet = m_QueryPeer->Receive())
    {
        // The packet goes back to the peer right after this call, so the handler must not keep a
        // reference to it.
        HandlePacket(*packet);
        m_QueryPeer->DeallocatePacket(packet);
    }
}

// Returns the session state and most settings to their defaults. The host name setting survives,
// so with the address reset to no host, the next use looks it up again.
void MasterServerInterface::ShutdownForQuit()
{
    m_QueryPeer->Shutdown(100, 0, transport::kLowPriority);
    m_HostList.clear();
    m_MasterServerAddress = NetworkAddress::FromHostOrder(0, kDefaultPort);
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RegistrationPending = false;
    m_QueryPending = false;
    m_Registered = false;
    m_HostIdentifier = -1;
    m_UpdateInterval = 10;
    m_DedicatedServer = false;
}

// Static because it is handed over as a plain function pointer, so it has to find the instance
// itself. A packet that arrives when there is none is dropped.
void MasterServerInterface::DivertedPacket(const TransportPacket& packet)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->HandlePacket(packet);
}
