#include "Game/Tests/GameTestSupport.h"

#include "Game/Tests/CameraEffectNatives.h"
#include "Game/Tests/GameTestScripts.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"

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

// The game's managers keep class-wide state for the run: the one instance, and the shut-down flag
// that destroying any of them sets for good. A test starts as a run does, with no manager made.
void ForgetSingletonManagers()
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
                if (void* instance = StaticFieldAddress(*base, "instance"))
                    *static_cast<void**>(instance) = nullptr;
                if (void* shuttingDown = StaticFieldAddress(*base, "shuttingDown"))
                    *static_cast<bool*>(shuttingDown) = false;
            }
        }
    }
}
} // namespace

void GameTest::SetUp()
{
    BindingTest::SetUp();
    ForgetSingletonManagers();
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
