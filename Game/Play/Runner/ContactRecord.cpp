/*
 * Registers ContactRecord as a sealed managed class with its five fields, the form in which
 * ContactTracker creates its records.
 */
#include "Game/Play/Runner/ContactRecord.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RADIR_MANAGED_CLASS(ContactRecord, managed::Object, kGameNamespace, "ContactRecord")
{
    builder.Sealed();
    RADIR_FIELD(normal);
    RADIR_FIELD(point);
    RADIR_FIELD(offset);
    RADIR_FIELD(tag);
    RADIR_FIELD(gameObject);
}
} // namespace Game
