#include "ScriptApi/Tests/RecordingNatives.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/TypeOf.h"
#include "Runtime/Mono/ScriptingStartup.h"

#include <cstdint>
#include <thread>

namespace ScriptApiTests
{
namespace
{
using Obj = managed::Object*;

// Null is tested first because the later steps use the object. Type objects come next, so that
// they show the type they stand for, as in typeof(Transform), and not the name of their own class.
std::string Describe(Obj object)
{
    if (object == nullptr)
        return "null";
    if (managed::Class* typeClass = managed::ClassFromSystemType(object))
        return std::string("typeof(") + typeClass->GetName() + ")";
    // The quotes keep a string apart from other values: the text null is recorded with quotes, a
    // null reference without them.
    if (object->GetClass() == managed::ClassOf<managed::String>())
        return "\"" + static_cast<managed::String*>(object)->ToUTF8() + "\"";
    return object->GetClass()->GetName();
}
std::string Describe(bool value)
{
    return value ? "true" : "false";
}
std::string Describe(int32_t value)
{
    return std::to_string(value);
}
// Only whether an address was given is recorded, since its value would differ from run to run and
// could not be compared.
std::string Describe(void* address)
{
    return address != nullptr ? "address" : "0";
}

// The thread that registered the natives: the tests', which alone reads and clears the records.
std::thread::id s_RecordingThread;

// Takes any mix of the argument types that Describe has an overload for; a native with a new kind
// of parameter needs a new overload.
template<class... Arguments> void Record(const char* member, Arguments... arguments)
{
    // The records are unguarded. The collector's finalizer thread calls a native too (a dropped
    // coroutine handle's release), at a moment no test chooses: recorded, it raced the tests' own
    // records and clears and corrupted the heap.
    if (std::this_thread::get_id() != s_RecordingThread)
        return;
    std::string text = member;
    text += "(";
    // Holds back the separator before the first argument. The fold runs from left to right, so a
    // member X with 2 and true gives X(2, true), and one without arguments gives X().
    bool first = true;
    ((text += (first ? "" : ", ") + Describe(arguments), first = false), ...);
    text += ")";
    RecordedCalls().push_back(text);
}

// Instance natives record their arguments after the object.
int32_t HideFlagsGet(Obj)
{
    Record("Object::get_hideFlags");
    return 0;
}
void HideFlagsSet(Obj, int32_t flags)
{
    Record("Object::set_hideFlags", flags);
}
// Position and rotation arrive as addresses, so a record shows whether each was passed but not its
// numbers.
Obj InstantiateSingle(Obj source, void* position, void* rotation)
{
    Record("Object::INTERNAL_CALL_Internal_InstantiateSingle", source, position, rotation);
    return nullptr;
}
void DontDestroyOnLoad(Obj target)
{
    Record("Object::DontDestroyOnLoad", target);
}
Obj FindObjectsOfType(Obj type)
{
    Record("Object::FindObjectsOfType", type);
    return nullptr;
}
Obj FindSceneObjectsOfType(Obj type)
{
    Record("Object::FindSceneObjectsOfType", type);
    return nullptr;
}
Obj FindObjectsOfTypeIncludingAssets(Obj type)
{
    Record("Object::FindObjectsOfTypeIncludingAssets", type);
    return nullptr;
}
bool DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    Record("Object::DoesObjectWithInstanceIDExist", instanceID);
    return false;
}
Obj ComponentGetComponentByName(Obj, Obj name)
{
    Record("Component::GetComponent", name);
    return nullptr;
}
// The list is left as it was, so a caller sees no components. The record names the list's class,
// not its contents.
void ComponentGetComponentsForList(Obj, Obj type, Obj list)
{
    Record("Component::GetComponentsForListInternal", type, list);
}
bool ComponentCompareTag(Obj, Obj tag)
{
    Record("Component::CompareTag", tag);
    return false;
}
void ComponentSendMessageUpwards(Obj, Obj name, Obj value, int32_t options)
{
    Record("Component::SendMessageUpwards", name, value, options);
}
void ComponentSendMessage(Obj, Obj name, Obj value, int32_t options)
{
    Record("Component::SendMessage", name, value, options);
}
void ComponentBroadcastMessage(Obj, Obj name, Obj value, int32_t options)
{
    Record("Component::BroadcastMessage", name, value, options);
}
Obj GameObjectGetTransform(Obj)
{
    Record("GameObject::get_transform");
    return nullptr;
}
int32_t GameObjectGetLayer(Obj)
{
    Record("GameObject::get_layer");
    return 0;
}
void GameObjectSetLayer(Obj, int32_t layer)
{
    Record("GameObject::set_layer", layer);
}
void GameObjectSetActive(Obj, bool value)
{
    Record("GameObject::SetActive", value);
}
bool GameObjectGetActiveSelf(Obj)
{
    Record("GameObject::get_activeSelf");
    return false;
}
bool GameObjectGetActiveInHierarchy(Obj)
{
    Record("GameObject::get_activeInHierarchy");
    return false;
}
Obj GameObjectGetTag(Obj)
{
    Record("GameObject::get_tag");
    return nullptr;
}
void GameObjectSetTag(Obj, Obj tag)
{
    Record("GameObject::set_tag", tag);
}
void GameObjectSendMessage(Obj self, Obj name, Obj value, int32_t options)
{
    Record("GameObject::SendMessage", name, value, options);
    // The text leaves out the receiver, so it is kept in a list of its own. Clearing the recorded
    // calls does not clear this list; a test that compares both must clear both.
    MessageTargets().push_back(self);
}
Obj GameObjectAddComponent(Obj, Obj type)
{
    Record("GameObject::Internal_AddComponentWithType", type);
    return nullptr;
}
Obj GameObjectGetComponent(Obj, Obj type)
{
    Record("GameObject::GetComponent", type);
    return nullptr;
}
Obj GameObjectGetComponentInChildren(Obj, Obj type, bool includeInactive)
{
    Record("GameObject::GetComponentInChildren", type, includeInactive);
    return nullptr;
}
Obj GameObjectGetComponentInParent(Obj, Obj type)
{
    Record("GameObject::GetComponentInParent", type);
    return nullptr;
}
// The four flags appear in the record in parameter order, between the type and the list, so an
// expected text has to follow the order typedResult, recursive, includeInactive, towardsParents.
Obj GameObjectGetComponentsInternal(
    Obj, Obj type, bool typedResult, bool recursive, bool includeInactive, bool towardsParents, Obj list)
{
    Record("GameObject::GetComponentsInternal", type, typedResult, recursive, includeInactive, towardsParents, list);
    return nullptr;
}
Obj GameObjectFind(Obj name)
{
    Record("GameObject::Find", name);
    return nullptr;
}
bool BehaviourGetEnabled(Obj)
{
    Record("Behaviour::get_enabled");
    return false;
}
void BehaviourSetEnabled(Obj, bool value)
{
    Record("Behaviour::set_enabled", value);
}
bool BehaviourGetIsActiveAndEnabled(Obj)
{
    Record("Behaviour::get_isActiveAndEnabled");
    return false;
}
void CoroutineRelease(Obj)
{
    Record("Coroutine::ReleaseCoroutine");
}
int32_t ApplicationGetSystemLanguage()
{
    Record("Application::get_systemLanguage");
    return 0;
}
void ApplicationOpenURL(Obj url)
{
    Record("Application::OpenURL", url);
}

// The full name, used to look up the call before it is replaced. It must match the name that the
// table entry below forms with its prefix. The recorded text uses a shorter form without the
// namespaces.
constexpr const char* kSceneLoadName = "RadirEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal";
using SceneLoad = Obj (*)(Obj, int32_t, bool, bool);
// Stays null until registration finds a scene load other than the recorder.
SceneLoad s_BridgeSceneLoad = nullptr;
Obj SceneManagerLoadScene(Obj name, int32_t buildIndex, bool additive, bool mustCompleteNextFrame)
{
    Record("SceneManager::LoadSceneAsyncNameIndexInternal", name, buildIndex, additive, mustCompleteNextFrame);
    // An answer set by the test wins and no load takes place. Without an answer the call goes on
    // to the bridge, and if there is no bridge call either, the result is null.
    if (SceneLoadAnswer() != nullptr || s_BridgeSceneLoad == nullptr)
        return SceneLoadAnswer();
    return s_BridgeSceneLoad(name, buildIndex, additive, mustCompleteNextFrame);
}

struct NativeEntry
{
    const char* name;
    const void* function;
};
// Adjacent literals are joined, so the entry GameObject::Find is registered as
// RadirEngine.GameObject::Find.
#define RADIR_ENTRY(Name, Function)                                                                                    \
    {                                                                                                                  \
        "RadirEngine." Name, reinterpret_cast<const void*>(&Function)                                                  \
    }
const NativeEntry kRecordingNatives[] = {
    RADIR_ENTRY("Object::get_hideFlags", HideFlagsGet),
    RADIR_ENTRY("Object::set_hideFlags", HideFlagsSet),
    RADIR_ENTRY("Object::INTERNAL_CALL_Internal_InstantiateSingle", InstantiateSingle),
    RADIR_ENTRY("Object::DontDestroyOnLoad", DontDestroyOnLoad),
    RADIR_ENTRY("Object::FindObjectsOfType", FindObjectsOfType),
    RADIR_ENTRY("Object::FindSceneObjectsOfType", FindSceneObjectsOfType),
    RADIR_ENTRY("Object::FindObjectsOfTypeIncludingAssets", FindObjectsOfTypeIncludingAssets),
    RADIR_ENTRY("Object::DoesObjectWithInstanceIDExist", DoesObjectWithInstanceIDExist),
    RADIR_ENTRY("Component::GetComponent", ComponentGetComponentByName),
    RADIR_ENTRY("Component::GetComponentsForListInternal", ComponentGetComponentsForList),
    RADIR_ENTRY("Component::CompareTag", ComponentCompareTag),
    RADIR_ENTRY("Component::SendMessageUpwards", ComponentSendMessageUpwards),
    RADIR_ENTRY("Component::SendMessage", ComponentSendMessage),
    RADIR_ENTRY("Component::BroadcastMessage", ComponentBroadcastMessage),
    RADIR_ENTRY("GameObject::get_transform", GameObjectGetTransform),
    RADIR_ENTRY("GameObject::get_layer", GameObjectGetLayer),
    RADIR_ENTRY("GameObject::set_layer", GameObjectSetLayer),
    RADIR_ENTRY("GameObject::SetActive", GameObjectSetActive),
    RADIR_ENTRY("GameObject::get_activeSelf", GameObjectGetActiveSelf),
    RADIR_ENTRY("GameObject::get_activeInHierarchy", GameObjectGetActiveInHierarchy),
    RADIR_ENTRY("GameObject::get_tag", GameObjectGetTag),
    RADIR_ENTRY("GameObject::set_tag", GameObjectSetTag),
    RADIR_ENTRY("GameObject::SendMessage", GameObjectSendMessage),
    RADIR_ENTRY("GameObject::Internal_AddComponentWithType", GameObjectAddComponent),
    RADIR_ENTRY("GameObject::GetComponent", GameObjectGetComponent),
    RADIR_ENTRY("GameObject::GetComponentInChildren", GameObjectGetComponentInChildren),
    RADIR_ENTRY("GameObject::GetComponentInParent", GameObjectGetComponentInParent),
    RADIR_ENTRY("GameObject::GetComponentsInternal", GameObjectGetComponentsInternal),
    RADIR_ENTRY("GameObject::Find", GameObjectFind),
    RADIR_ENTRY("Behaviour::get_enabled", BehaviourGetEnabled),
    RADIR_ENTRY("Behaviour::set_enabled", BehaviourSetEnabled),
    RADIR_ENTRY("Behaviour::get_isActiveAndEnabled", BehaviourGetIsActiveAndEnabled),
    RADIR_ENTRY("Coroutine::ReleaseCoroutine", CoroutineRelease),
    RADIR_ENTRY("Application::get_systemLanguage", ApplicationGetSystemLanguage),
    RADIR_ENTRY("Application::OpenURL", ApplicationOpenURL),
    RADIR_ENTRY("SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal", SceneManagerLoadScene),
};
#undef RADIR_ENTRY
} // namespace

// The list is created on first use, so it is ready whichever source file asks first. The reference
// lets tests clear it in place.
std::vector<std::string>& RecordedCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

std::vector<managed::Object*>& MessageTargets()
{
    static std::vector<managed::Object*> targets;
    return targets;
}

// The empty case is tested first because back() on an empty vector is undefined. The result is a
// copy and stays valid after the list is cleared.
std::string LastRecordedCall()
{
    return RecordedCalls().empty() ? std::string() : RecordedCalls().back();
}

// Returns a reference to the pointer, so a test sets the answer by assigning to the call. It
// remains in force until it is set back to null.
managed::Object*& SceneLoadAnswer()
{
    static managed::Object* answer = nullptr;
    return answer;
}

void RegisterRecordingNatives()
{
    // Taken anew on each registration; Record compares against it and drops calls made on any
    // other thread.
    s_RecordingThread = std::this_thread::get_id();
    // The bridge's scene load, taken before the recorder replaces it (again after a binding test).
    auto current = reinterpret_cast<SceneLoad>(managed::InternalCalls::Resolve(kSceneLoadName));
    if (current != nullptr && current != &SceneManagerLoadScene)
        s_BridgeSceneLoad = current;
    for (const NativeEntry& entry : kRecordingNatives)
        managed::InternalCalls::Replace(entry.name, entry.function);
}
} // namespace ScriptApiTests
