/*
 * Implements the native side of the script calls on objects, components, game objects and sorting
 * layers, and binds each function to its managed name. A call arrives with a managed wrapper,
 * turns it into the native object, does the work through the object model or a manager, and hands
 * back a plain value, a managed string or another wrapper. The functions are local to this file,
 * so scripts reach them only through the table that RegisterObjectBindingCalls passes on, which
 * has to happen before the first such call. Component lookups by type meet in one search query,
 * while lookups by name walk the component list here. Where script callbacks may run halfway, the
 * code keeps an instance id and resolves it again instead of holding on to a pointer.
 */
#include "Runtime/Mono/ObjectBindingCalls.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/ComponentSearch.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/CloneObject.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/ObjectModel/Transform.h"

#include <algorithm>
#include <atomic>

namespace
{
// The fast path's result word ends at the given address.
void StoreFastPathResult(void* address, ScriptingObjectPtr result)
{
    *(static_cast<ScriptingObjectPtr*>(address) - 1) = result;
}

void DisableBehavioursOfGameObject(Radir::GameObject& gameObject)
{
    // The count is read again on each pass because SetEnabled can run a disable callback that
    // changes the component list; a count saved up front could let the index run past the end.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Behaviour* behaviour = Object::DynamicCast<Behaviour>(gameObject.GetComponentPtrAtIndex(i)))
            behaviour->SetEnabled(false);
    }
}

// Stops Update at once: a behaviour itself, or the behaviours of a game object and of its direct
// children (not the grandchildren, which the hierarchy's destruction reaches anyway).
void DisableBehavioursOf(Object& object)
{
    // The behaviour test comes first and returns, so destroying a single script leaves the other
    // behaviours on its game object enabled.
    if (Behaviour* behaviour = Object::DynamicCast<Behaviour>(&object))
    {
        behaviour->SetEnabled(false);
        return;
    }
    Radir::GameObject* gameObject = Object::DynamicCast<Radir::GameObject>(&object);
    // Anything that is neither a behaviour nor a game object, such as an asset, has nothing to
    // disable here.
    if (gameObject == nullptr)
        return;
    DisableBehavioursOfGameObject(*gameObject);
    if (Transform* transform = gameObject->GetTransform())
    {
        // For a root with child A and grandchild B, the behaviours of the root and of A are
        // disabled here and those of B are not.
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (Radir::GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                DisableBehavioursOfGameObject(*child);
        }
    }
}

// Takes an id, not a pointer, so that the object can be looked up twice: once before the
// behaviours are disabled and once after, since their callbacks can destroy it.
void DestroyObjectDelayedForScript(InstanceID instanceID, float delay)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
        return;
    // Only a destruction that is due now disables behaviours. With a delay of 2.0 they stay
    // enabled and keep running until the delayed call is carried out.
    if (delay <= 0.0f)
        DisableBehavioursOf(*object);
    // A disable callback may have destroyed it.
    object = Object::IDToPointer(instanceID);
    if (object != nullptr)
        DestroyObjectDelayed(object, delay);
}

// Destruction works from the instance id, so a wrapper whose object is already gone is no error.
void ObjectBinding_Destroy(ScriptingObjectPtr wrapper, float delay)
{
    // A null wrapper becomes id 0 and takes the same quiet path as an object that no longer
    // exists.
    DestroyObjectDelayedForScript(wrapper != nullptr ? ScriptingObjectGetInstanceID(wrapper) : 0, delay);
}

void DestroyObjectImmediateForScript(Object* object)
{
    if (object != nullptr)
        DestroyObjectWithChecks(object, false);
}

// Unlike ObjectBinding_Destroy, this reports a wrapper whose object is already gone, because a
// second immediate destruction usually comes from a callback of the first.
void ObjectBinding_DestroyImmediate(ScriptingObjectPtr wrapper, bool /*allowDestroyingAssets*/)
{
    if (wrapper == nullptr)
        return;
    // The id is read from the wrapper itself, so it is still available after the native object has
    // gone and can tell a destroyed object from a wrapper without one.
    const int32_t instanceID = ScriptingObjectGetInstanceID(wrapper);
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
    {
        // Id 0 means the wrapper names no object, so nothing was destroyed twice and no error is
        // logged.
        if (instanceID != 0)
            WriteLogEntry("Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                          "OnDisable or OnDestroy.",
                0, "", 0, kLogModeError, 0);
        return;
    }
    DestroyObjectImmediateForScript(object);
}

// A wrapper without a native object gives the text "null" instead of raising. A script component
// named Door whose managed class is Opener gives "Door (Opener)"; everything else takes the
// general object text.
ScriptingStringPtr ObjectBinding_ToString(ScriptingObjectPtr wrapper)
{
    Object* object = ScriptingObjectGetCachedPtr(wrapper);
    if (object == nullptr)
        return ScriptingStringNew("null");
    // The native class id is the same for all script components, so the class name has to come
    // from the managed wrapper. Without a wrapper the general text is used.
    if (object->GetClassID() == kMonoBehaviourClassID && object->GetManagedWrapper() != nullptr)
        return ScriptingStringNew(FormatString("%s (%s)", object->GetName(),
            ScriptingClassGetName(ScriptingObjectGetClass(object->GetManagedWrapper())))
                                      .c_str());
    return ScriptingStringNew(ObjectToString(object).c_str());
}

// This and the next accessors use the converted pointer without a null test, so they rely on
// ScriptingObjectToNative not returning when the native object is gone.
ScriptingStringPtr ObjectBinding_GetName(ScriptingObjectPtr wrapper)
{
    return ScriptingStringNew(ScriptingObjectToNative<Object>(wrapper)->GetName());
}

void ObjectBinding_SetName(ScriptingObjectPtr wrapper, ScriptingStringPtr name)
{
    ScriptingObjectToNative<Object>(wrapper)->SetName(ScriptingStringToUTF8(name).c_str());
}

int32_t ObjectBinding_GetHideFlags(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToNative<Object>(wrapper)->GetHideFlags();
}

void ObjectBinding_SetHideFlags(ScriptingObjectPtr wrapper, int32_t flags)
{
    ScriptingObjectToNative<Object>(wrapper)->SetHideFlags(flags);
}

ScriptingObjectPtr ObjectBinding_CloneSingle(ScriptingObjectPtr source)
{
    return GetManagedWrapper(CloneObject(ScriptingObjectToNative<Object>(source)));
}

// Position and rotation come in by address and are dereferenced directly, so neither may be null.
ScriptingObjectPtr ObjectBinding_InstantiateSingle(
    ScriptingObjectPtr source, const Vector3f* position, const Quaternionf* rotation)
{
    return GetManagedWrapper(InstantiateObject(ScriptingObjectToNative<Object>(source), *position, *rotation));
}

void ObjectBinding_DontDestroyOnLoad(ScriptingObjectPtr wrapper)
{
    // A null wrapper, a destroyed object and an absent scene manager all make this call do
    // nothing; no exception is raised.
    Object* object = wrapper != nullptr ? ScriptingObjectGetCachedPtr(wrapper) : nullptr;
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    if (object != nullptr && scenes != nullptr)
        scenes->DontDestroyOnLoad(*object);
}

// A stored object that is not loaded yet exists too: a reference to it loads it on use.
bool ObjectBinding_DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    return DoesObjectWithInstanceIDExist(instanceID);
}

// Scene objects only (mode 1) or assets too (mode 0).
ScriptingObjectPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int mode)
{
    // An absent type and a type without a class end in the same logged error and a null result. A
    // valid type with no matches gives an empty array instead, so callers can tell the two apart.
    ScriptingClassPtr klass = systemType != nullptr ? ScriptingClassFromSystemType(systemType) : nullptr;
    if (klass == nullptr)
    {
        WriteLogEntry("FindAllObjectsOfType: Invalid Type", 0, "", 0, kLogModeError, 0);
        return nullptr;
    }
    const int classID = ClassIDFromManagedClass(klass);
    // A negative id means the managed class has no native counterpart to search for, so the search
    // stops before it touches the object list.
    if (classID < 0)
    {
        WriteLogEntry(FormatString("FindAllObjectsOfType: The type has to be derived from RadirEngine.Object. Type is %s.",
                          ScriptingClassGetName(klass))
                          .c_str(),
            0, "", 0, kLogModeError, 0);
        return nullptr;
    }
    // The native search goes by class id, which can be wider than the requested managed class. The
    // results are therefore candidates that the loop narrows down.
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(classID, objects, true);
    // Matches are gathered first because the managed array needs its final length when it is
    // created.
    std::vector<ScriptingObjectPtr> kept;
    for (Object* object : objects)
    {
        // Both callers pass mode 0 or 1, so objects with hide flag bit 4 are left out in both.
        // Flags 5 contain that bit and are skipped; flags 3 do not and are kept.
        if (mode != 2 && (object->GetHideFlags() & 4) != 0)
            continue;
        if (mode == 1)
        {
            // Persistent objects are the assets, which a scene-only search must not return.
            if (object->IsPersistent())
                continue;
            if (auto* gameObject = Object::DynamicCast<Radir::GameObject>(object))
            {
                // A game object is judged by its activity in the hierarchy, so one that is itself
                // active below an inactive parent is skipped as well.
                if (!gameObject->IsActiveInHierarchy())
                    continue;
            }
            else if (auto* component = Object::DynamicCast<Radir::Component>(object))
            {
                Radir::GameObject* owner = component->GetGameObjectPtr();
                // Scriptable objects stay listed; any other behaviour needs an active game object.
                const bool scriptableObject = object->GetClassID() == kMonoBehaviourClassID
                    && static_cast<MonoBehaviour*>(object)->IsScriptableObjectKind();
                // A component without a game object counts as inactive. The exception matters
                // because a scriptable object shares the class id of behaviours but normally has
                // no game object.
                if (!scriptableObject && (owner == nullptr || !owner->IsActiveInHierarchy()))
                    continue;
            }
        }
        ScriptingObjectPtr wrapper = GetManagedWrapper(object);
        // This test on the managed class is what separates one script class from another, as the
        // native class id cannot.
        if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            kept.push_back(wrapper);
    }
    ScriptingArrayPtr array = ScriptingArrayNew(klass, sizeof(void*), uint32_t(kept.size()));
    for (uint32_t i = 0; i < kept.size(); ++i)
        ScriptingArraySetRef(array, i, kept[i]);
    return reinterpret_cast<ScriptingObjectPtr>(array);
}

ScriptingObjectPtr ObjectBinding_FindObjectsOfType(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, 1);
}

ScriptingObjectPtr ObjectBinding_FindObjectsOfTypeIncludingAssets(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, 0);
}

// ---- Component -------------------------------------------------------------------------------

Radir::Component& ComponentOf(ScriptingObjectPtr wrapper)
{
    // The cast is unchecked: the wrapper must belong to a component, which holds as long as only
    // methods of the managed component class are bound to the callers.
    return static_cast<Radir::Component&>(*ScriptingObjectToNative<Object>(wrapper));
}

// The cached wrapper of the Transform when it has one, which skips the class lookup.
ScriptingObjectPtr TransformWrapperOf(Radir::GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransform();
    if (transform != nullptr && transform->GetManagedWrapper() != nullptr)
        return transform->GetManagedWrapper();
    return GetManagedWrapper(transform);
}

// A component without a game object raises here, while ComponentBinding_GetGameObject passes the
// null on. The raise must not return, since the pointer is dereferenced right after it.
ScriptingObjectPtr ComponentBinding_GetTransform(ScriptingObjectPtr wrapper)
{
    Radir::GameObject* gameObject = ComponentOf(wrapper).GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseRadirException("The component is not attached to any game object!");
    return TransformWrapperOf(*gameObject);
}

ScriptingObjectPtr ComponentBinding_GetGameObject(ScriptingObjectPtr wrapper)
{
    return GetManagedWrapper(ComponentOf(wrapper).GetGameObjectPtr());
}

// gameObject.activeInHierarchy without the game object's wrapper: layout groups ask it of every
// child at every relayout.
bool ComponentBinding_IsGameObjectActiveInHierarchy(ScriptingObjectPtr wrapper)
{
    Radir::GameObject* gameObject = ComponentOf(wrapper).GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseNullReferenceForObject(nullptr);
    return gameObject->IsActiveInHierarchy();
}

// The result is not returned but written to the pointer-sized word just below the given address.
// With 8-byte pointers and address 0x1008, it lands at 0x1000.
void ComponentBinding_GetComponentFastPath(ScriptingObjectPtr wrapper, ScriptingObjectPtr type, void* address)
{
    auto* component = static_cast<Radir::Component*>(ScriptingObjectGetCachedPtr(wrapper));
    if (component == nullptr)
    {
        // The word is cleared before raising because nothing after the raise runs; otherwise the
        // caller's slot would keep whatever it held before.
        StoreFastPathResult(address, nullptr);
        RaiseNullReferenceForObject(wrapper);
    }
    Radir::GameObject* gameObject = component->GetGameObjectPtr();
    StoreFastPathResult(address, gameObject != nullptr ? GetComponentFastPath(*gameObject, type) : nullptr);
}

// A registered engine component class, a script's class, or the class of a script component on
// the game object whose script class has that name (the last such component).
ScriptingClassPtr FindScriptClassByName(Radir::GameObject& gameObject, const CoreString& name)
{
    // Only script components on this game object are looked at; engine class names have already
    // been handled by GetComponentByName when it calls this.
    if (name.empty())
        return nullptr;
    ScriptingClassPtr found = nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        ScriptingObjectPtr instance = gameObject.GetComponentPtrAtIndex(i)->GetManagedWrapper();
        // The loop goes on after a match, so a later component with the same class name replaces
        // an earlier one.
        if (instance != nullptr && name == ScriptingClassGetName(ScriptingObjectGetClass(instance)))
            found = ScriptingObjectGetClass(instance);
    }
    return found;
}

// Tries the name as an engine component class first, so an engine class wins over a script class
// of the same name. Otherwise it finds the script class by name and then the first component of
// that class or derived from it. With Boss, derived from Enemy, placed before an Enemy, asking for
// "Enemy" returns the Boss.
ScriptingObjectPtr GetComponentByName(Radir::GameObject& gameObject, const CoreString& name)
{
    const int classID = Object::ClassIDOf(name.c_str());
    // The second test keeps names of engine classes that are not components away from the
    // component lookup; they go on to the script search.
    if (classID >= 0 && Object::IsDerivedFromClassID(classID, kComponentClassID))
        return GetManagedWrapper(gameObject.GetComponentByClass(classID));
    ScriptingClassPtr klass = FindScriptClassByName(gameObject, name);
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        ScriptingObjectPtr instance = gameObject.GetComponentPtrAtIndex(i)->GetManagedWrapper();
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), klass))
            return instance;
    }
    return nullptr;
}

ScriptingObjectPtr ComponentBinding_GetComponent(ScriptingObjectPtr wrapper, ScriptingStringPtr name)
{
    Radir::GameObject* gameObject = ComponentOf(wrapper).GetGameObjectPtr();
    return gameObject != nullptr ? GetComponentByName(*gameObject, ScriptingStringToUTF8(name)) : nullptr;
}

// The matches are delivered through the list and the return value of the search is dropped, so a
// null list is refused before the search starts. Inactive objects are included.
void ComponentBinding_GetComponentsForListInternal(
    ScriptingObjectPtr wrapper, ScriptingObjectPtr type, ScriptingObjectPtr list)
{
    ComponentSearchQuery query;
    query.gameObject = ComponentOf(wrapper).GetGameObjectPtr();
    query.systemType = type;
    query.resultList = list;
    query.includeInactive = 1;
    if (list == nullptr)
        RaiseArgumentException("%s", "The results list cannot be null");
    FindComponentsOfType(query);
}

// The value is converted to signed, so past 2147483647 it turns negative. Compare two readings for
// equality, not for order.
int32_t ComponentBinding_GetComponentChangeCount()
{
    return int32_t(Radir::GameObject::GetComponentChangeCount());
}

// Hands out the address of the live counter, so the managed side can read it without another call.
// The counter must therefore stay at the same address for as long as scripts run.
const std::atomic<uint32_t>* ComponentBinding_GetComponentChangeCounter()
{
    return &Radir::GameObject::ComponentChangeCounter();
}

// A null name and a name the tag manager does not know raise; the script gets no false answer.
int TagIndexFromScriptString(ScriptingStringPtr name)
{
    if (name == nullptr)
        RaiseNullReferenceException("%s", "Tag: tag name is null.");
    const CoreString tag = ScriptingStringToUTF8(name);
    TagManager* tags = GetTagManagerPtr();
    // Without a tag manager every name counts as undefined and raises below.
    const int index = tags != nullptr ? tags->StringToTag(tag.c_str()) : -1;
    if (index < 0)
        RaiseRadirException("Tag: %s is not defined.", tag.c_str());
    return index;
}

// The tag name is resolved before the game object is looked at, so an undefined tag raises even
// when the component has no game object. Comparing indices then avoids a string comparison.
bool ComponentBinding_CompareTag(ScriptingObjectPtr wrapper, ScriptingStringPtr tag)
{
    Radir::Component& component = ComponentOf(wrapper);
    const int index = TagIndexFromScriptString(tag);
    Radir::GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->GetTag() == index;
}

// ---- GameObject ------------------------------------------------------------------------------

Radir::GameObject& GameObjectOf(ScriptingObjectPtr wrapper)
{
    return *ScriptingObjectToNative<Radir::GameObject>(wrapper);
}

// Shared by the three single-result lookups, which differ only in the flags they pass: this object
// alone, recursively through the children, or recursively with reverse set for the parents.
ScriptingObjectPtr SearchGameObject(ScriptingObjectPtr wrapper, ScriptingObjectPtr type, uint8_t recursive,
    uint8_t includeInactive, uint32_t reverse)
{
    ComponentSearchQuery query;
    query.gameObject = &GameObjectOf(wrapper);
    query.systemType = type;
    query.recursive = recursive;
    query.singleResult = 1;
    query.includeInactive = includeInactive;
    query.reverse = reverse;
    query.useSearchTypeAsArrayElement = 1;
    return FindComponentsOfType(query);
}

ScriptingObjectPtr GameObjectBinding_GetComponent(ScriptingObjectPtr wrapper, ScriptingObjectPtr type)
{
    // Inactive is allowed here, so a component is found on its own game object even while that
    // object is inactive.
    return SearchGameObject(wrapper, type, 0, 1, 0);
}

ScriptingObjectPtr GameObjectBinding_GetComponentInChildren(
    ScriptingObjectPtr wrapper, ScriptingObjectPtr type, bool includeInactive)
{
    return SearchGameObject(wrapper, type, 1, includeInactive ? 1 : 0, 0);
}

ScriptingObjectPtr GameObjectBinding_GetComponentInParent(ScriptingObjectPtr wrapper, ScriptingObjectPtr type)
{
    // The search towards the parents leaves out inactive objects, and scripts have no flag to
    // change that, unlike the search in children.
    return SearchGameObject(wrapper, type, 1, 0, 1);
}

// The list is passed on as it is, null included, and the return value of the search goes back to
// the script, whereas ComponentBinding_GetComponentsForListInternal insists on a list and ignores
// that value.
ScriptingObjectPtr GameObjectBinding_GetComponentsInternal(ScriptingObjectPtr wrapper, ScriptingObjectPtr type,
    bool useSearchTypeAsArrayElement, bool recursive, bool includeInactive, bool reverse, ScriptingObjectPtr list)
{
    ComponentSearchQuery query;
    query.gameObject = &GameObjectOf(wrapper);
    query.systemType = type;
    query.resultList = list;
    query.recursive = recursive ? 1 : 0;
    query.includeInactive = includeInactive ? 1 : 0;
    query.reverse = reverse ? 1 : 0;
    query.useSearchTypeAsArrayElement = useSearchTypeAsArrayElement ? 1 : 0;
    return FindComponentsOfType(query);
}

void GameObjectBinding_GetComponentFastPath(ScriptingObjectPtr wrapper, ScriptingObjectPtr type, void* address)
{
    // The cached pointer is tested by hand because the result word has to be cleared before the
    // exception is raised.
    auto* gameObject = static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(wrapper));
    if (gameObject == nullptr)
    {
        StoreFastPathResult(address, nullptr);
        RaiseNullReferenceForObject(wrapper);
    }
    StoreFastPathResult(address, GetComponentFastPath(*gameObject, type));
}

ScriptingObjectPtr GameObjectBinding_GetTransform(ScriptingObjectPtr wrapper)
{
    return TransformWrapperOf(GameObjectOf(wrapper));
}

int32_t GameObjectBinding_GetLayer(ScriptingObjectPtr wrapper)
{
    return int32_t(GameObjectOf(wrapper).GetLayer());
}

void GameObjectBinding_SetLayer(ScriptingObjectPtr wrapper, int32_t layer)
{
    GameObjectOf(wrapper).SetLayer(layer);
}

void GameObjectBinding_SetActive(ScriptingObjectPtr wrapper, bool active)
{
    GameObjectOf(wrapper).SetActive(active);
}

bool GameObjectBinding_GetActiveSelf(ScriptingObjectPtr wrapper)
{
    return GameObjectOf(wrapper).IsActive();
}

bool GameObjectBinding_GetActiveInHierarchy(ScriptingObjectPtr wrapper)
{
    return GameObjectOf(wrapper).IsActiveInHierarchy();
}

ScriptingStringPtr GameObjectBinding_GetTag(ScriptingObjectPtr wrapper)
{
    Radir::GameObject& gameObject = GameObjectOf(wrapper);
    TagManager* tags = GetTagManagerPtr();
    const char* name = tags != nullptr ? tags->TagToString(gameObject.GetTag()) : "";
    // A null name and an empty one both count as undefined, so a script gets an exception and
    // never an empty tag.
    if (name == nullptr || name[0] == '\0')
        RaiseRadirException("GameObject has undefined tag!");
    return ScriptingStringNew(name);
}

void GameObjectBinding_SetTag(ScriptingObjectPtr wrapper, ScriptingStringPtr tag)
{
    Radir::GameObject& gameObject = GameObjectOf(wrapper);
    // An unknown tag raises inside the lookup, so the narrowing cast never sees -1, which would
    // turn into 65535 and be stored as a tag.
    gameObject.SetTag(uint16_t(TagIndexFromScriptString(tag)));
}

// An engine type is added by its class id, a script class as a script component.
ScriptingObjectPtr AddComponentForScript(ScriptingObjectPtr wrapper, ScriptingObjectPtr type)
{
    Radir::GameObject& gameObject = GameObjectOf(wrapper);
    // The id is taken before anything is added, because the new component's Awake can destroy the
    // game object and leave the reference dangling.
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
    {
        RADIR_LOG_WARNING("AddComponent asking for invalid type");
        return nullptr;
    }
    CoreString error;
    Radir::Component* component = nullptr;
    if (ScriptingClassIsSubclassOf(klass, GetCoreScriptingClasses().monoBehaviour))
    {
        // Through the component rules: the script's required components, single-instance mark and
        // status apply (the status is read from its script asset, made first).
        if (FindMonoScriptByClass(klass) == nullptr)
            CreateMonoScriptForClass(klass);
        // All script components share one class id, so the managed class has to go along to say
        // which script to create.
        component = AddComponent(gameObject, kMonoBehaviourClassID, klass, &error);
    }
    else
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        const int classID = manager != nullptr ? manager->LookupClassID(klass) : -1;
        // An absent scripting manager and a class it does not know both arrive here as a negative
        // id and get the same warning.
        if (classID < 0)
        {
            RADIR_LOG_WARNING(FormatString(
                "AddComponent asking for \"%s\" which is not a Radir engine type.", ScriptingClassGetName(klass))
                                  .c_str());
            return nullptr;
        }
        component = AddComponent(gameObject, classID, nullptr, &error);
    }
    // On success the error text is ignored. On failure it is logged with the game object as
    // context, or with 0 when that object no longer exists.
    if (component != nullptr)
        return GetManagedWrapper(component);
    // A script's Awake may have destroyed the game object meanwhile.
    WriteLogEntry(
        error.c_str(), 0, "", 0, kLogModeLog, Object::IDToPointer(gameObjectID) != nullptr ? gameObjectID : 0);
    return nullptr;
}

// The managed object already exists when this runs, so the new native object is connected to that
// wrapper instead of getting another one. A null name is passed on as null, and the converted
// string lives until the creating call has returned.
void GameObjectBinding_CreateGameObject(ScriptingObjectPtr wrapper, ScriptingStringPtr name)
{
    Radir::GameObject* gameObject
        = CreateGameObjectForScript(name != nullptr ? ScriptingStringToUTF8(name).c_str() : nullptr);
    ConnectManagedWrapper(wrapper, gameObject);
}

ScriptingObjectPtr GameObjectBinding_Find(ScriptingStringPtr name)
{
    Transform* transform = FindGameObjectByPath(ScriptingStringToUTF8(name).c_str());
    // The path search yields a transform, so a path that matches nothing has to be caught before
    // its game object is asked for.
    return transform != nullptr ? GetManagedWrapper(transform->GetGameObjectPtr()) : nullptr;
}

// ---- SortingLayer ----------------------------------------------------------------------------

int32_t SortingLayerBinding_GetLayerValueFromID(int32_t id)
{
    const TagManager* tags = GetTagManagerPtr();
    // Scripts hold the id as a signed number while the manager uses an unsigned one; the cast
    // keeps the bits, so -1 is looked up as 4294967295. Without a manager the layer value is 0.
    return tags != nullptr ? int32_t(tags->GetSortingLayerValueFromUniqueID(uint32_t(id))) : 0;
}

} // namespace

// Each row ties a managed method name to a function whose parameters and result must match the
// managed declaration. Two functions serve two names each: Destroy and DestroyObject share one, as
// do FindObjectsOfType and FindSceneObjectsOfType, so a change to either function affects both
// names.
void RegisterObjectBindingCalls()
{
    // Grouped by class, classes in case-insensitive order.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Component::CompareTag", ComponentBinding_CompareTag),
        RADIR_ENGINE_CALL("Component::get_gameObject", ComponentBinding_GetGameObject),
        RADIR_ENGINE_CALL("Component::get_transform", ComponentBinding_GetTransform),
        RADIR_ENGINE_CALL(
            "Component::INTERNAL_IsGameObjectActiveInHierarchy", ComponentBinding_IsGameObjectActiveInHierarchy),
        RADIR_ENGINE_CALL("Component::GetComponent", ComponentBinding_GetComponent),
        RADIR_ENGINE_CALL("Component::GetComponentFastPath", ComponentBinding_GetComponentFastPath),
        RADIR_ENGINE_CALL("Component::GetComponentChangeCount", ComponentBinding_GetComponentChangeCount),
        RADIR_ENGINE_CALL("Component::INTERNAL_GetComponentChangeCounter", ComponentBinding_GetComponentChangeCounter),
        RADIR_ENGINE_CALL("Component::GetComponentsForListInternal", ComponentBinding_GetComponentsForListInternal),
        RADIR_ENGINE_CALL("GameObject::Find", GameObjectBinding_Find),
        RADIR_ENGINE_CALL("GameObject::get_activeInHierarchy", GameObjectBinding_GetActiveInHierarchy),
        RADIR_ENGINE_CALL("GameObject::get_activeSelf", GameObjectBinding_GetActiveSelf),
        RADIR_ENGINE_CALL("GameObject::get_layer", GameObjectBinding_GetLayer),
        RADIR_ENGINE_CALL("GameObject::get_tag", GameObjectBinding_GetTag),
        RADIR_ENGINE_CALL("GameObject::get_transform", GameObjectBinding_GetTransform),
        RADIR_ENGINE_CALL("GameObject::GetComponent", GameObjectBinding_GetComponent),
        RADIR_ENGINE_CALL("GameObject::GetComponentFastPath", GameObjectBinding_GetComponentFastPath),
        RADIR_ENGINE_CALL("GameObject::GetComponentInChildren", GameObjectBinding_GetComponentInChildren),
        RADIR_ENGINE_CALL("GameObject::GetComponentInParent", GameObjectBinding_GetComponentInParent),
        RADIR_ENGINE_CALL("GameObject::GetComponentsInternal", GameObjectBinding_GetComponentsInternal),
        RADIR_ENGINE_CALL("GameObject::Internal_AddComponentWithType", AddComponentForScript),
        RADIR_ENGINE_CALL("GameObject::Internal_CreateGameObject", GameObjectBinding_CreateGameObject),
        RADIR_ENGINE_CALL("GameObject::set_layer", GameObjectBinding_SetLayer),
        RADIR_ENGINE_CALL("GameObject::set_tag", GameObjectBinding_SetTag),
        RADIR_ENGINE_CALL("GameObject::SetActive", GameObjectBinding_SetActive),
        RADIR_ENGINE_CALL("Object::Destroy", ObjectBinding_Destroy),
        RADIR_ENGINE_CALL("Object::DestroyImmediate", ObjectBinding_DestroyImmediate),
        RADIR_ENGINE_CALL("Object::DestroyObject", ObjectBinding_Destroy),
        RADIR_ENGINE_CALL("Object::DoesObjectWithInstanceIDExist", ObjectBinding_DoesObjectWithInstanceIDExist),
        RADIR_ENGINE_CALL("Object::DontDestroyOnLoad", ObjectBinding_DontDestroyOnLoad),
        RADIR_ENGINE_CALL("Object::FindObjectsOfType", ObjectBinding_FindObjectsOfType),
        RADIR_ENGINE_CALL("Object::FindObjectsOfTypeIncludingAssets", ObjectBinding_FindObjectsOfTypeIncludingAssets),
        RADIR_ENGINE_CALL("Object::FindSceneObjectsOfType", ObjectBinding_FindObjectsOfType),
        RADIR_ENGINE_CALL("Object::get_hideFlags", ObjectBinding_GetHideFlags),
        RADIR_ENGINE_CALL("Object::get_name", ObjectBinding_GetName),
        RADIR_ENGINE_CALL("Object::INTERNAL_CALL_Internal_InstantiateSingle", ObjectBinding_InstantiateSingle),
        RADIR_ENGINE_CALL("Object::Internal_CloneSingle", ObjectBinding_CloneSingle),
        RADIR_ENGINE_CALL("Object::set_hideFlags", ObjectBinding_SetHideFlags),
        RADIR_ENGINE_CALL("Object::set_name", ObjectBinding_SetName),
        RADIR_ENGINE_CALL("Object::ToString", ObjectBinding_ToString),
        RADIR_ENGINE_CALL("SortingLayer::GetLayerValueFromID", SortingLayerBinding_GetLayerValueFromID),
    };
    // The table is static, so its rows remain valid after this function returns.
    ScriptingAddInternalCalls(calls);
}
