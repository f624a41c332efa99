/*
 * Logs a line when a crate starts or stops touching another 2D collider; both collision handlers
 * pass their own format to one helper, and the registration at the end lists them for the
 * scripting runtime.
 */
#include "Tools/SampleDataBuilder/SampleScripts/CrateBehaviour.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace
{
// `format` takes the crate's name as {0} and the other object's as {1}, as in "CrateBehaviour:
// Crate A touches Ground". `collision` must not be null.
void LogCrateContact(CrateBehaviour& crate, const char* format, RadirEngine::Collision2D* collision)
{
    RadirEngine::ScriptLog::Info(RadirEngine::ScriptText::Format(
        format, RadirEngine::BoxArguments(crate.get_gameObject()->get_name(), collision->get_gameObject()->get_name())));
}
} // namespace

void CrateBehaviour::OnCollisionEnter2D(RadirEngine::Collision2D* collision)
{
    LogCrateContact(*this, "CrateBehaviour: {0} touches {1}", collision);
}

void CrateBehaviour::OnCollisionExit2D(RadirEngine::Collision2D* collision)
{
    LogCrateContact(*this, "CrateBehaviour: {0} leaves {1}", collision);
}

RADIR_MANAGED_CLASS(CrateBehaviour, RadirEngine::MonoBehaviour, "", "CrateBehaviour")
{
    RADIR_METHOD(OnCollisionEnter2D);
    RADIR_METHOD(OnCollisionExit2D);
}
