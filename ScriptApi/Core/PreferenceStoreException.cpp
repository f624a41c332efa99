#include "ScriptApi/Core/PreferenceStoreException.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(PreferenceStoreException, managed::Exception, "RadirEngine", "PreferenceStoreException")
{
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine
