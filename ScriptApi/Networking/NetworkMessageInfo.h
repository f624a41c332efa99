#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkViewID.h"

#include <cstdint>

namespace RadirEngine
{
struct NetworkView;

// Who sent a network message, when, and for which view.
struct NetworkMessageInfo
{
    double m_TimeStamp;
    NetworkPlayer m_Sender;
    NetworkViewID m_ViewID;

    double GetTimestamp() const { return m_TimeStamp; }
    NetworkPlayer GetSender() const { return m_Sender; }
    // The view of the record's id; null, with an error, for the unassigned id.
    NetworkView* GetNetworkView() const;
    // The null view a record without a view id answers with.
    static managed::Object* NullNetworkView();
};
static_assert(sizeof(NetworkMessageInfo) == 24);
RADIR_MANAGED_TYPE(NetworkMessageInfo);
} // namespace RadirEngine
