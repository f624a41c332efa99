#include "ScriptApi/Rendering/Playable.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(Playable, managed::Object, "RadirEngine.Experimental.Director", "Playable")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_FIELD(m_UniqueId).Private();
}
} // namespace RadirEngine
