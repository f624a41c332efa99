#pragma once

#include "Platform/NetworkTransport/BitStream.h"

#include <cstdint>
#include <string>

// The network identity of one view: a scene id (type 1) made distinct between loaded levels by
// its level prefix, or an id allocated at run time from a player's batch (type 0). All zero is
// the unassigned id. Same layout as the script struct.
struct NetworkViewID
{
    enum : uint32_t
    {
        kAllocatedID = 0,
        kSceneID = 1,
    };

    static constexpr const char* GetTypeString() { return "NetworkViewID"; }

    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = 0;

    // The level prefix is given at load time, never stored.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }

    static NetworkViewID Unassigned() { return NetworkViewID {}; }
    static NetworkViewID FromSceneID(uint32_t id) { return NetworkViewID {0, id, kSceneID}; }
    static NetworkViewID FromAllocatedID(uint32_t id) { return NetworkViewID {0, id, kAllocatedID}; }

    bool IsSceneID() const { return m_Type == kSceneID; }
    bool IsUnassigned() const { return m_LevelPrefix == 0 && m_ID == 0 && m_Type == 0; }
    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    std::string ToString() const;

    // The bit form: 16 bits for small ids, 32 for the rest. False, with nothing written, for an id
    // that fits no form.
    bool Write(transport::BitStream& stream) const;
    // False, with the all-zero id, when the stream does not hold a whole form.
    bool Read(transport::BitStream& stream);

    bool operator==(const NetworkViewID& other) const = default;
};
static_assert(sizeof(NetworkViewID) == 12);
