#include "ScriptApi/Networking/BitStream.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(BitStream, managed::Object, "RadirEngine", "BitStream")
{
    RADIR_FIELD(m_Ptr).Internal();
}
} // namespace RadirEngine
