#include "Game/Tests/GameTestSupport.h"

#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/Progress/LevelResult.h"
#include "Game/Tests/CameraEffectNatives.h"
#include "Game/Tests/GameTestScripts.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Core/Component.h"

#include <cstring>

namespace GameTests
{
namespace
{
void* StaticFieldAddress(const managed::Class& klass, const char* name)
{
    const managed::Field* field = klass.FindField(name);
    return field != nullptr && field->IsStatic() ? field->GetStaticAddress() : nullptr;
}

// Calls visit(instance field, shut-down flag) for each of the game's singleton manager classes.
template<class Visit> void ForEachSingletonManager(Visit visit)
{
    for (managed::Image* image : managed::Registry::GetImages())
    {
        for (managed::Class* klass : image->GetCompiledClasses())
        {
            for (managed::Class* base = klass->GetParent(); base != nullptr; base = base->GetParent())
            {
                const managed::Class* definition = base->GetGenericDefinition();
                if (definition == nullptr || std::strcmp(definition->GetName(), "SingletonBehaviour`1") != 0)
                    continue;
                visit(static_cast<RadirEngine::Component**>(StaticFieldAddress(*base, "instance")),
                    static_cast<bool*>(StaticFieldAddress(*base, "shuttingDown")));
            }
        }
    }
}

// The game's managers keep class-wide state for the run: the one instance, and the shut-down flag
// that destroying any of them sets for good. A test starts as a run does, with no manager made.
void ForgetSingletonManagers()
{
    ForEachSingletonManager(
        [](RadirEngine::Component** instance, bool* shuttingDown)
        {
            if (instance != nullptr)
                *instance = nullptr;
            if (shuttingDown != nullptr)
                *shuttingDown = false;
        });
}

// A manager made on demand during a test lives on an untracked holder kept across scene loads:
// left alive, a later test's lookup of the manager finds it, with the previous test's assets.
void DestroySingletonManagers()
{
    ForEachSingletonManager(
        [](RadirEngine::Component** instance, bool*)
        {
            if (instance == nullptr || !RadirEngine::Object::op_Implicit(*instance))
                return;
            if (auto* gameObject = Object::DynamicCast<Radir::GameObject>(
                    Object::IDToPointer((*instance)->get_gameObject()->GetInstanceID())))
                DestroyObjectWithChecks(gameObject, true);
        });
}
} // namespace

void GameTest::SetUp()
{
    BindingTest::SetUp();
    ForgetSingletonManagers();
    // A level launched or a list opened in an earlier test leaves its class-wide request behind.
    Game::LevelPlayRequest::Set(0, 0);
    Game::MenuRequest::Set(0, 0, 0);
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
    DestroySingletonManagers();
    m_Frames.reset();
    // Nor does a test leave its requests to a test of another fixture, which starts from none.
    Game::LevelPlayRequest::Set(0, 0);
    Game::MenuRequest::Set(0, 0, 0);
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
