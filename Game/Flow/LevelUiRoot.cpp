/*
 * Checks at wake-up that the scene has wired the level's UI parts, and logs each gap without
 * stopping anything. The local array lists the fields in their declared order, so the number in a
 * message leads to one field.
 */
#include "Game/Flow/LevelUiRoot.h"

#include "Game/Flow/Screens/HudController.h"
#include "Game/GameNames.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <string>

namespace Game
{
void LevelUiRoot::Awake()
{
    RadirEngine::Component* parts[kPartCount]
        = {pauseMenu, hud, part3, part4, part5, part6, part7, part8, part9, part10};
    for (int32_t i = 0; i < kPartCount; ++i)
    {
        if (RadirEngine::Object::op_Implicit(parts[i]))
            continue;
        // Numbers start at 1 to match the field names: index 2 is `part3` and is reported as part
        // 3, while parts 1 and 2 are `pauseMenu` and `hud`.
        const std::string message = "LevelUiRoot: UI part " + std::to_string(i + 1) + " is not set";
        RadirEngine::ScriptLog::Info(managed::String::NewFromUTF8(message.c_str()));
    }
}

RADIR_MANAGED_CLASS(LevelUiRoot, LazySingletonBehaviour<LevelUiRoot>, kGameNamespace, "LevelUiRoot")
{
    RADIR_FIELD(pauseMenu);
    RADIR_FIELD(hud);
    RADIR_FIELD(part3);
    RADIR_FIELD(part4);
    RADIR_FIELD(part5);
    RADIR_FIELD(part6);
    RADIR_FIELD(part7);
    RADIR_FIELD(part8);
    RADIR_FIELD(part9);
    RADIR_FIELD(part10);
    RADIR_METHOD(get_PauseMenu);
    RADIR_METHOD(get_Hud);
    RADIR_METHOD(Awake).Private();
}
} // namespace Game
