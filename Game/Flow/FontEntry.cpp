/*
 * Registers the language and font pair with the scripting runtime as a serializable class, with
 * its fields and getters.
 */
#include "Game/Flow/FontEntry.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RADIR_MANAGED_CLASS(FontEntry, managed::Object, kGameNamespace, "FontEntry")
{
    builder.Serializable();
    RADIR_FIELD(language);
    RADIR_FIELD(font);
    RADIR_METHOD(get_Language);
    RADIR_METHOD(get_Font);
}
} // namespace Game
