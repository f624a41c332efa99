/*
 * Builds each database request in a stream of its own and hands it to the attached peer. The three
 * public calls differ only in the DatabaseRequests writer they use; SendRequest holds the shared
 * delivery settings and the check for a missing peer. Their result tells only what became of the
 * sending, as the table or error replies are not read here.
 */
#include "Platform/NetworkTransport/LightweightDatabaseClient.h"

namespace transport
{
bool LightweightDatabaseClient::SendRequest(const BitStream& stream, const NetworkAddress& address, bool broadcast)
{
    // The null check must come first: a detached client returns false without touching a peer.
    return m_Peer != nullptr && m_Peer->Send(stream, kHighPriority, kReliableOrdered, 0, address, broadcast);
}

bool LightweightDatabaseClient::QueryTable(const uint8_t (&header)[3], const std::string& table,
    const std::string& password, const NetworkAddress& address, bool broadcast)
{
    BitStream stream;
    DatabaseRequests::WriteQuery(stream, header, table, password);
    return SendRequest(stream, address, broadcast);
}

// The signed 64-bit rowID leaves room for -1 beside the full range of 32-bit ids, up to
// 4294967295.
bool LightweightDatabaseClient::UpdateRow(const uint8_t (&header)[3], const std::string& table,
    const std::string& password, uint8_t mode, int64_t rowID, const std::vector<DatabaseColumnUpdate>& row,
    const NetworkAddress& address, bool broadcast)
{
    BitStream stream;
    DatabaseRequests::WriteRowUpdate(stream, header, table, password, mode, rowID, row);
    return SendRequest(stream, address, broadcast);
}

bool LightweightDatabaseClient::RemoveRow(const uint8_t (&header)[3], const std::string& table,
    const std::string& password, uint32_t rowID, const NetworkAddress& address, bool broadcast)
{
    BitStream stream;
    DatabaseRequests::WriteRemoveRow(stream, header, table, password, rowID);
    return SendRequest(stream, address, broadcast);
}
} // namespace transport
