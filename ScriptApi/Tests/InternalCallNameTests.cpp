#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/Coroutine.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <functional>
#include <utility>

// The members whose natives the bridge does not register yet are bound here to recording stubs:
// each member must reach the internal call of its name, with the arguments its overload fixes.
namespace
{
using RadirEngine::GameObject;
using RadirEngine::Object;

int s_LastStub = -1;

// Every stub answers 0 (false, null), which each caller reads as its result.
template<int I> void* RecordingStub()
{
    s_LastStub = I;
    return nullptr;
}

struct NameCase
{
    const char* name;
    std::function<void(GameObject*, RadirEngine::Behaviour*, RadirEngine::Coroutine*)> call;
};

template<size_t... I> void RegisterStubs(const NameCase* cases, std::index_sequence<I...>)
{
    (ScriptingAddInternalCall(cases[I].name, reinterpret_cast<const void*>(&RecordingStub<int(I)>)), ...);
}

template<class T> T* Unbound()
{
    return static_cast<T*>(managed::NewObject(managed::ClassOf<T>()));
}

managed::SystemType* TransformType()
{
    return RadirEngine::TypeObjectOf<RadirEngine::Transform>();
}

TEST(InternalCallNames, EveryUnboundMemberReachesTheInternalCallOfItsName)
{
    using B = RadirEngine::Behaviour;
    using C = RadirEngine::Coroutine;
    static const NameCase cases[] = {
        {"RadirEngine.Object::get_hideFlags", [](GameObject* g, B*, C*) { g->get_hideFlags(); }},
        {"RadirEngine.Object::set_hideFlags", [](GameObject* g, B*, C*) { g->set_hideFlags({}); }},
        {"RadirEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
            [](GameObject* g, B*, C*) { Object::InstantiatePlaced(g, {}, {}); }},
        {"RadirEngine.Object::DontDestroyOnLoad", [](GameObject* g, B*, C*) { Object::DontDestroyOnLoad(g); }},
        {"RadirEngine.Object::FindObjectsOfType",
            [](GameObject*, B*, C*) { Object::FindObjectsOfType(TransformType()); }},
        {"RadirEngine.Object::FindSceneObjectsOfType",
            [](GameObject*, B*, C*) { Object::FindSceneObjectsOfType(TransformType()); }},
        {"RadirEngine.Object::FindObjectsOfTypeIncludingAssets",
            [](GameObject*, B*, C*) { Object::FindObjectsOfTypeIncludingAssets(TransformType()); }},
        {"RadirEngine.Object::DoesObjectWithInstanceIDExist",
            [](GameObject*, B*, C*) { Object::DoesObjectWithInstanceIDExist(3); }},
        {"RadirEngine.Component::GetComponent", [](GameObject*, B* b, C*) { b->GetComponent(managed::String::Empty()); }},
        {"RadirEngine.Component::GetComponentsForListInternal",
            [](GameObject*, B* b, C*) { b->GetComponentsForListInternal(TransformType(), nullptr); }},
        {"RadirEngine.Component::CompareTag", [](GameObject*, B* b, C*) { b->CompareTag(nullptr); }},
        {"RadirEngine.Component::SendMessageUpwards", [](GameObject*, B* b, C*) { b->SendMessageUpwards(nullptr); }},
        {"RadirEngine.Component::SendMessage", [](GameObject*, B* b, C*) { b->SendMessage(nullptr); }},
        {"RadirEngine.Component::BroadcastMessage", [](GameObject*, B* b, C*) { b->BroadcastMessage(nullptr); }},
        {"RadirEngine.GameObject::get_transform", [](GameObject* g, B*, C*) { g->get_transform(); }},
        {"RadirEngine.GameObject::get_layer", [](GameObject* g, B*, C*) { g->get_layer(); }},
        {"RadirEngine.GameObject::set_layer", [](GameObject* g, B*, C*) { g->set_layer(4); }},
        {"RadirEngine.GameObject::SetActive", [](GameObject* g, B*, C*) { g->SetActive(true); }},
        {"RadirEngine.GameObject::get_activeSelf", [](GameObject* g, B*, C*) { g->get_activeSelf(); }},
        {"RadirEngine.GameObject::get_activeInHierarchy", [](GameObject* g, B*, C*) { g->get_activeInHierarchy(); }},
        {"RadirEngine.GameObject::get_tag", [](GameObject* g, B*, C*) { g->get_tag(); }},
        {"RadirEngine.GameObject::set_tag", [](GameObject* g, B*, C*) { g->set_tag(nullptr); }},
        {"RadirEngine.GameObject::SendMessage",
            [](GameObject* g, B*, C*) { g->SendMessage(nullptr, nullptr, RadirEngine::SendMessageOptions {}); }},
        {"RadirEngine.GameObject::Internal_AddComponentWithType",
            [](GameObject* g, B*, C*) { g->AddComponent<RadirEngine::Transform>(); }},
        {"RadirEngine.GameObject::GetComponent", [](GameObject* g, B*, C*) { g->GetComponent(TransformType()); }},
        {"RadirEngine.GameObject::GetComponentInChildren",
            [](GameObject* g, B*, C*) { g->GetComponentInChildren<RadirEngine::Transform>(); }},
        {"RadirEngine.GameObject::GetComponentInParent",
            [](GameObject* g, B*, C*) { g->GetComponentInParent(TransformType()); }},
        {"RadirEngine.GameObject::GetComponentsInternal",
            [](GameObject* g, B*, C*) { g->GetComponents<RadirEngine::Transform>(); }},
        {"RadirEngine.GameObject::Find", [](GameObject*, B*, C*) { GameObject::Find(nullptr); }},
        {"RadirEngine.Behaviour::get_enabled", [](GameObject*, B* b, C*) { b->get_enabled(); }},
        {"RadirEngine.Behaviour::set_enabled", [](GameObject*, B* b, C*) { b->set_enabled(true); }},
        {"RadirEngine.Behaviour::get_isActiveAndEnabled", [](GameObject*, B* b, C*) { b->get_isActiveAndEnabled(); }},
        {"RadirEngine.Coroutine::ReleaseCoroutine", [](GameObject*, B*, C* c) { c->ReleaseCoroutine(); }},
    };
    constexpr size_t kCount = sizeof(cases) / sizeof(cases[0]);
    RegisterStubs(cases, std::make_index_sequence<kCount> {});

    GameObject* gameObject = Unbound<GameObject>();
    RadirEngine::Behaviour* behaviour = Unbound<RadirEngine::Behaviour>();
    RadirEngine::Coroutine* coroutine = Unbound<RadirEngine::Coroutine>();
    for (size_t i = 0; i < kCount; ++i)
    {
        s_LastStub = -1;
        const auto raised = ScriptApiTests::CatchManaged([&] { cases[i].call(gameObject, behaviour, coroutine); });
        EXPECT_EQ(raised.className, "(nothing raised)") << cases[i].name << ": " << raised.message;
        EXPECT_EQ(s_LastStub, int(i)) << cases[i].name;
    }
}
} // namespace
