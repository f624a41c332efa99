#include "Game/Tests/GameTestSupport.h"

#include "Game/Tests/CameraEffectNatives.h"
#include "Game/Tests/GameTestScripts.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"

namespace GameTests
{
void GameTest::SetUp()
{
    BindingTest::SetUp();
    InstallScriptedMenuInput();
    InstallScriptedRendering();
    GameLog().clear();
    m_Frames.emplace();
}

void GameTest::TearDown()
{
    for (int32_t id : m_Made)
    {
        if (auto* gameObject = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(id)))
            DestroyObjectWithChecks(gameObject, true);
    }
    m_Made.clear();
    m_Frames.reset();
    BindingTest::TearDown();
}

RadirEngine::GameObject* GameTest::Track(RadirEngine::GameObject* made)
{
    if (made != nullptr)
        m_Made.push_back(made->GetInstanceID());
    return made;
}

RadirEngine::GameObject* GameTest::NewGameObject(const char* name)
{
    auto* made = managed::New<RadirEngine::GameObject>();
    made->set_name(managed::String::NewFromUTF8(name));
    return Track(made);
}

bool GameTest::IsLive(RadirEngine::Object* object)
{
    return RadirEngine::Object::op_Implicit(object);
}
} // namespace GameTests
