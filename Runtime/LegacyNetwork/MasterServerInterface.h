#pragma once

#include "Platform/NetworkTransport/DatabaseTable.h"
#include "Platform/NetworkTransport/LightweightDatabaseClient.h"
#include "Platform/NetworkTransport/TransportPeer.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One host of a master server's list, as the script HostData holds it.
struct HostRecord
{
    bool nat = false;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> ip;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// Announces this server on a master server and fetches the hosts of a game type (slot 14).
// Registration and row updates go over the network manager's peer, host-list queries over a
// peer of its own. The master server's address is a setting with no host by default: until it
// is set nothing is contacted. Outcomes reach scripts as messages to every active game object.
// Main thread only.
class MasterServerInterface : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(MasterServerInterface, GlobalGameManager, 155)

public:
    static constexpr uint16_t kDefaultPort = 23466;

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    void CleanupBeforeDestroy() override;
    bool IgnoreInReferenceCollection() const override { return true; }
    void NetworkUpdate() override { UpdateNetwork(); }
    void NetworkOnApplicationQuit() override { ShutdownForQuit(); }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    void RequeryHostList() { QueryHostList(m_GameType); }
    void CloseQueryPeer();
    void HandlePacket(const transport::TransportPacket& packet);
    void UpdateNetwork();
    void ShutdownForQuit();

    // Settings. An address without a host (0.0.0.0, the default) is looked up from the host name
    // setting, empty by default: until one of them is set nothing is contacted.
    bool SetMasterServerAddress(const std::string& address, uint16_t port);
    void SetMasterServerHostName(const std::string& hostName) { m_MasterServerHostName = hostName; }
    const transport::NetworkAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetUpdateInterval(int32_t seconds) { m_UpdateInterval = seconds; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }

    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_RegistrationPending; }
    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsQueryPeerActive() const { return m_QueryPeer && m_QueryPeer->IsActive(); }
    const std::vector<HostRecord>& GetHostList() const { return m_HostList; }
    const std::vector<transport::DatabaseColumnUpdate>& GetHostRow() const { return m_HostRow; }

    static void DivertedPacket(const transport::TransportPacket& packet);

private:
    bool ResolveAddress();
    void StartRegistration(const std::string& gameType, const std::string& gameName, const std::string& comment);
    bool EnsureRegistrationConnection();
    void ConnectForRegistration();
    transport::LightweightDatabaseClient& RegistrationClient();
    void ConnectQueryPeer();
    bool FillHostRow();
    void SendRowUpdate(int64_t rowID);
    void SendRegistration();
    void ReadHostList(transport::BitStream& stream);
    void HandleRedirect(transport::BitStream& stream);
    double Now() const;

    std::unique_ptr<transport::TransportPeer> m_QueryPeer;
    transport::LightweightDatabaseClient m_QueryClient;
    transport::LightweightDatabaseClient m_RegistrationClient;
    bool m_RegistrationPending = false;
    bool m_QueryPending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostRecord> m_HostList;
    int32_t m_HostIdentifier = -1;
    bool m_Registered = false;
    // Real time since start-up: far in the past, so a registration right after start-up goes.
    double m_LastHostUpdateTime = -1000.0;
    transport::NetworkAddress m_MasterServerAddress;
    std::string m_MasterServerHostName;
    uint8_t m_DatabaseHeader[3] = {2, 0, 0};
    int32_t m_UpdateInterval = 10;
    std::vector<transport::DatabaseColumnUpdate> m_HostRow;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
};

MasterServerInterface& GetMasterServerInterface();
MasterServerInterface* GetMasterServerInterfacePtr();
