/*
 * Copies a host entry between its native record and its managed object, one function for each
 * direction. Both copy every field and share no state. The trip is not exact for missing values: a
 * null managed text becomes an empty string, and comes back as an empty managed string rather than
 * null.
 */
#include "Runtime/LegacyNetwork/HostDataConversion.h"

#include "Platform/ScriptingRuntime/Objects.h"

namespace
{
std::string Native(const managed::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}
} // namespace

RadirEngine::HostData* HostRecordToScript(const HostRecord& record)
{
    RadirEngine::HostData* host = managed::New<RadirEngine::HostData>();
    host->m_Nat = record.nat;
    host->m_GameType = managed::String::NewFromUTF8(record.gameType);
    host->m_GameName = managed::String::NewFromUTF8(record.gameName);
    host->m_ConnectedPlayers = record.connectedPlayers;
    host->m_PlayerLimit = record.playerLimit;
    // The array is made even for no addresses, so a converted host has an array of length 0 here.
    host->m_IP = managed::ArrayOf<managed::String*>::New(static_cast<int64_t>(record.ip.size()));
    for (size_t i = 0; i < record.ip.size(); ++i)
        (*host->m_IP)[i] = managed::String::NewFromUTF8(record.ip[i]);
    host->m_Port = record.port;
    host->m_PasswordProtected = record.passwordProtected;
    host->m_Comment = managed::String::NewFromUTF8(record.comment);
    host->m_GUID = managed::String::NewFromUTF8(record.guid);
    return host;
}

HostRecord HostRecordFromScript(const RadirEngine::HostData& host)
{
    HostRecord record;
    record.nat = host.m_Nat;
    record.gameType = Native(host.m_GameType);
    record.gameName = Native(host.m_GameName);
    record.connectedPlayers = host.m_ConnectedPlayers;
    record.playerLimit = host.m_PlayerLimit;
    // A null array leaves the list empty; a null element inside an array still adds an empty
    // string, keeping the positions.
    if (host.m_IP != nullptr)
    {
        for (uint32_t i = 0; i < host.m_IP->GetLength(); ++i)
            record.ip.push_back(Native((*host.m_IP)[i]));
    }
    record.port = host.m_Port;
    record.passwordProtected = host.m_PasswordProtected;
    record.comment = Native(host.m_Comment);
    record.guid = Native(host.m_GUID);
    return record;
}
