#pragma once

#include "Platform/NetworkTransport/DatabaseTable.h"
#include "Platform/NetworkTransport/TransportPeer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace transport
{
// The table-database client of a peer: sends query, row-update and row-removal requests over the
// peer it is attached to (high priority, reliable ordered, channel 0). Detached, it sends nothing.
// The peer must outlive the attachment.
class LightweightDatabaseClient
{
public:
    void Attach(TransportPeer& peer) { m_Peer = &peer; }
    void Detach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }
    TransportPeer* GetPeer() const { return m_Peer; }

    bool QueryTable(const uint8_t (&header)[3], const std::string& table, const std::string& password,
        const NetworkAddress& address, bool broadcast);
    // rowID -1: a new row.
    bool UpdateRow(const uint8_t (&header)[3], const std::string& table, const std::string& password, uint8_t mode,
        int64_t rowID, const std::vector<DatabaseColumnUpdate>& row, const NetworkAddress& address, bool broadcast);
    bool RemoveRow(const uint8_t (&header)[3], const std::string& table, const std::string& password, uint32_t rowID,
        const NetworkAddress& address, bool broadcast);

private:
    bool SendRequest(const BitStream& stream, const NetworkAddress& address, bool broadcast);

    TransportPeer* m_Peer = nullptr;
};
} // namespace transport
