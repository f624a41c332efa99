#include "ScriptApi/Networking/NetworkMessageInfo.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Networking/NetworkView.h"

namespace RadirEngine
{
managed::Object* NetworkMessageInfo::NullNetworkView()
{
    return RADIR_INTERNAL_CALL(managed::Object * (*)(), "RadirEngine.NetworkMessageInfo::NullNetworkView()")();
}

NetworkView* NetworkMessageInfo::GetNetworkView() const
{
    NetworkViewID unassigned = NetworkViewID::Unassigned();
    NetworkViewID id = m_ViewID;
    if (NetworkViewID::INTERNAL_CALL_Internal_Compare(id, unassigned))
    {
        ScriptLog::Error(managed::String::NewFromUTF8("No NetworkView is assigned to this NetworkMessageInfo object. "
                                                      "Note that this is expected in OnNetworkInstantiate()."));
        return static_cast<NetworkView*>(NullNetworkView());
    }
    return NetworkView::FindById(id);
}

RADIR_MANAGED_STRUCT(NetworkMessageInfo, "RadirEngine", "NetworkMessageInfo")
{
    RADIR_FIELD(m_TimeStamp).Private();
    RADIR_FIELD(m_Sender).Private();
    RADIR_FIELD(m_ViewID).Private();
}
} // namespace RadirEngine
