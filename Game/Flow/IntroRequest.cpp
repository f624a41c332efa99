/*
 * Keeps the intro mode and the following level scene in statics, so what Set stores before a scene
 * change can be read after it.
 */
#include "Game/Flow/IntroRequest.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
void IntroRequest::Set(int32_t mode, managed::String* scene)
{
    introMode = mode;
    levelScene = scene;
}

void IntroRequest::Awake()
{
    // Zero keeps the request made by Set. Any other value replaces it: with testMode 2,
    // get_IntroMode returns 2 whatever was requested.
    if (testMode == 0)
        return;
    RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(kTestModeWarning));
    introMode = testMode;
    levelScene = managed::String::NewFromUTF8("");
}

RADIR_MANAGED_CLASS(IntroRequest, LazySingletonBehaviour<IntroRequest>, kGameNamespace, "IntroRequest")
{
    RADIR_STATIC_FIELD(introMode).Private();
    RADIR_STATIC_FIELD(levelScene).Private();
    RADIR_FIELD(testMode);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Set);
    RADIR_METHOD(get_IntroMode);
    RADIR_METHOD(get_LevelScene);
}
} // namespace Game
