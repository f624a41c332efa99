/*
 * Registers the base event record with the scripting runtime, where its reset, use and query
 * operations are virtual, so derived records can override them.
 */
#include "ScriptApi/Widgets/EventSystem/UsableEventData.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
RADIR_MANAGED_CLASS(UsableEventData, managed::Object, kWidgetsNamespace, "UsableEventData")
{
    builder.Abstract();
    RADIR_FIELD(m_Used).Private();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(Reset).Virtual();
    RADIR_METHOD(Use).Virtual();
    RADIR_METHOD(IsUsed).Virtual();
}
} // namespace RadirEngine::UI
