/*
 * Describes the pool record to the script runtime as serializable, with its two fields.
 */
#include "Game/Play/StartupPool.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RADIR_MANAGED_CLASS(StartupPool, managed::Object, kGameNamespace, "StartupPool")
{
    builder.Serializable();
    RADIR_FIELD(size);
    RADIR_FIELD(prefab);
}
} // namespace Game
