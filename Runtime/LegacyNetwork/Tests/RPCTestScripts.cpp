#include "Runtime/LegacyNetwork/Tests/RPCTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Networking/RPC.h"

#include <sstream>

namespace LegacyNetworkTests
{
std::vector<std::string>& RPCLog()
{
    static std::vector<std::string> log;
    return log;
}

void RPCFirst::Ping(int32_t value, RadirEngine::NetworkMessageInfo info)
{
    std::ostringstream note;
    note << "first " << value << " " << info.m_TimeStamp << " " << info.m_Sender.index << " " << info.m_ViewID.b;
    RPCLog().push_back(note.str());
}

void RPCSecond::Ping(int32_t value)
{
    RPCLog().push_back("second " + std::to_string(value));
}

void RPCUnmarked::Ping(int32_t value)
{
    RPCLog().push_back("unmarked " + std::to_string(value));
}

void RPCDoubleTaker::Ping(double)
{
    RPCLog().push_back("double");
}

void RPCThrower::Ping(int32_t)
{
    RPCLog().push_back("thrower");
    managed::RaiseInvalidOperation("thrown by the RPC");
}

void RPCTypes::Take(bool flag, float number, managed::String* text, RadirEngine::NetworkPlayer player,
    RadirEngine::NetworkViewID id, managed::ArrayOf<int32_t>* values)
{
    std::ostringstream note;
    note << "types " << flag << " " << number << " " << (text != nullptr ? text->ToUTF8() : "null") << " "
         << player.index << " " << id.b << " [";
    for (uint32_t i = 0; values != nullptr && i < values->GetLength(); ++i)
        note << (i > 0 ? "," : "") << (*values)[i];
    note << "]";
    RPCLog().push_back(note.str());
}

RADIR_MANAGED_CLASS(RPCFirst, RadirEngine::MonoBehaviour, "", "RPCFirst")
{
    RADIR_METHOD(Ping).Attribute<RadirEngine::RPC>();
}
RADIR_MANAGED_CLASS(RPCSecond, RadirEngine::MonoBehaviour, "", "RPCSecond")
{
    RADIR_METHOD(Ping).Attribute<RadirEngine::RPC>();
}
RADIR_MANAGED_CLASS(RPCUnmarked, RadirEngine::MonoBehaviour, "", "RPCUnmarked")
{
    RADIR_METHOD(Ping);
}
RADIR_MANAGED_CLASS(RPCDoubleTaker, RadirEngine::MonoBehaviour, "", "RPCDoubleTaker")
{
    RADIR_METHOD(Ping).Attribute<RadirEngine::RPC>();
}
RADIR_MANAGED_CLASS(RPCThrower, RadirEngine::MonoBehaviour, "", "RPCThrower")
{
    RADIR_METHOD(Ping).Attribute<RadirEngine::RPC>();
}
RADIR_MANAGED_CLASS(RPCTypes, RadirEngine::MonoBehaviour, "", "RPCTypes")
{
    RADIR_METHOD(Take).Attribute<RadirEngine::RPC>();
}

const managed::ImageDefinition kRPCTestImage
    = managed::MakeImageDefinition<RPCFirst, RPCSecond, RPCUnmarked, RPCDoubleTaker, RPCThrower, RPCTypes>(
        "LegacyNetworkTests.dll");
} // namespace LegacyNetworkTests
