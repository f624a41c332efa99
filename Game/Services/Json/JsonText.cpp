/*
 * Registers the class whose Parse makes the node reader callable from managed code.
 */
#include "Game/Services/Json/JsonText.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RADIR_MANAGED_CLASS(JsonText, managed::Object, kGameNamespace, "JsonText")
{
    RADIR_METHOD(Parse);
}
} // namespace Game
