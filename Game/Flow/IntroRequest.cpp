#include "Game/Flow/IntroRequest.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void IntroRequest::Set(int32_t mode, managed::String* scene)
{
    introMode = mode;
    levelScene = scene;
}

RADIR_MANAGED_CLASS(IntroRequest, managed::Object, kGameNamespace, "IntroRequest")
{
    builder.Sealed();
    RADIR_STATIC_FIELD(introMode).Private();
    RADIR_STATIC_FIELD(levelScene).Private();
    RADIR_METHOD(Set);
    RADIR_METHOD(get_IntroMode);
    RADIR_METHOD(get_LevelScene);
}
} // namespace Game
