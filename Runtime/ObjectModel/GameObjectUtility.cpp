/*
 * Decides which components a game object may gain or lose, creates game objects and components
 * under those rules, and carries out checked immediate destruction. Adding runs in two phases: a
 * recursive check builds an ordered list of requests without creating anything, then the list is
 * worked through one component at a time. Destruction first passes a series of refusals that are
 * logged, then takes down a single component or gathers a whole hierarchy into one delete batch.
 * Everything about script classes goes through a single shared hook table, which may be absent, so
 * each use tests it for null. Callbacks can destroy the very object being worked on, so several
 * steps look it up again by instance ID before going on.
 */
#include "Runtime/ObjectModel/GameObjectUtility.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/ComponentRequirements.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/PersistentManagerHooks.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/BatchDelete.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

using Radir::Component;
using Radir::GameObject;

namespace
{
// Persistent and hide-flag value 8: a prefab an import step generated.
constexpr uint32_t kGeneratedPrefabFlags = 0x120000;
constexpr const char* kDestroyedTwiceText
    = "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
constexpr const char* kGameObjectBusyText = "Cannot destroy GameObject while it is being activated or deactivated.";

// Null until SetComponentScriptHooks installs a table. The pointer itself is kept, not a copy, so
// the table has to stay valid for as long as it is installed.
const ComponentScriptHooks* gScriptHooks = nullptr;

void SetError(CoreString* error, const CoreString& text)
{
    if (error != nullptr)
        *error = text;
}

void LogError(const char* message, InstanceID instanceID)
{
    WriteLogEntry(message, 0, __FILE_NAME__, __LINE__, kLogModeError, instanceID);
}

// Null covers three cases alike: no hooks, a component that is not exactly a behaviour, and a
// behaviour without a script.
ScriptingClassPtr ScriptClassOf(const Component& component)
{
    if (gScriptHooks == nullptr || component.QueryClassID() != kMonoBehaviourClassID)
        return nullptr;
    return gScriptHooks->getScriptClass(component);
}

// A class ID without a registry entry counts as not abstract.
bool IsAbstractClass(int classID)
{
    const ClassRegistryEntry* entry = Object::GetClassInfo(classID);
    return entry != nullptr && entry->isAbstract;
}

// A planned class that derives from the wanted one satisfies it too, so a requirement for a base
// class is not added a second time.
bool PlannedDerivesFrom(const ComponentRequests& planned, int classID)
{
    for (const ComponentRequest& request : planned)
    {
        if (Object::IsDerivedFromClassID(request.classID, classID))
            return true;
    }
    return false;
}

// Adapts the reference returned by the rules table to the pointer form the game object code takes
// as its query.
const dynamic_array<int>* ConflictsOf(int classID)
{
    return &GetConflictingComponentClasses(classID);
}

// Goes through the full AddComponent, so a repaired component brings its own requirements along.
// The reason for a failure is dropped; the caller sees just the null.
Component* AddComponentForRepair(GameObject& gameObject, int classID)
{
    return AddComponent(gameObject, classID, nullptr, nullptr);
}

void InstallIntoGameObject(void*)
{
    InstallComponentRulesInGameObject();
}

// Clears both function pointers set at start-up, so the game object code no longer calls into
// these rules after shutdown.
void RemoveFromGameObject(void*)
{
    GameObject::SetConflictingClassesQuery(nullptr);
    GameObject::SetAddComponentFunction(nullptr);
}

// Constructing this static object registers the pair of functions, so nothing has to call them by
// name.
const StartupShutdownRegistration gGameObjectRulesRegistration(&InstallIntoGameObject, &RemoveFromGameObject, 0);

// Creates and attaches one component. Apart from a second plain Transform it checks no rules, so
// requirements and conflicts must have been settled before the call. A null result can come
// without error text when the script destroyed the new component.
Component* AddComponentCore(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, CoreString* error)
{
    if (classID == kTransformClassID && gameObject.GetComponentExactClass(kTransformClassID) != nullptr)
    {
        SetError(error, FormatString("Can't add a %s component because one is already added.", "Transform"));
        return nullptr;
    }
    Component* component
        = Object::DynamicCast<Component>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    if (component == nullptr)
    {
        SetError(error,
            FormatString(
                "Can't add component because the component '%s' can't be produced.", Object::ClassNameOf(classID)));
        return nullptr;
    }
    // Defaults are set before attaching, so the game object does not receive a component with
    // unset values.
    component->Reset();
    gameObject.AttachComponent(*component);

    if (classID == kMonoBehaviourClassID && gScriptHooks != nullptr && scriptClass != nullptr)
    {
        // Setting the script may run code that destroys the component. The ID is read first
        // because afterwards the pointer may be dangling; the lookup then compares addresses
        // without touching the object.
        const InstanceID instanceID = component->GetInstanceID();
        gScriptHooks->setScript(*component, scriptClass);
        if (Object::IDToPointer(instanceID) != component)
            return nullptr;
    }

    // The first Reset ran without a game object or script. This one runs with both in place.
    component->Reset();
    component->ResetAfterAdd();
    if (classID == kTransformClassID || classID == kRectTransformClassID)
        gameObject.EnsureUniqueTransform(classID == kTransformClassID, true);
    // The message goes out before OnAfterLoad, so its receivers see a component that is attached
    // but has not had its after-load step yet.
    MessageArgument argument = MessageArgument::Pointer(kComponentClassID, component);
    gameObject.DispatchMessage(kDidAddComponent, argument);
    component->OnAfterLoad(kAwakeNewObject);
    return component;
}

// A null hideFlags leaves the flags as created. Given flags are set before initialisation, so they
// are already in place when the game object is activated.
Radir::GameObject* NewGameObject(const char* name, bool activate, const int* hideFlags)
{
    GameObject* gameObject = static_cast<GameObject*>(
        Object::CreateByClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (gameObject == nullptr)
        return nullptr;
    if (hideFlags != nullptr)
        gameObject->SetHideFlags(*hideFlags);
    if (activate)
        InitializeNewGameObject(*gameObject, name);
    else
        InitializeNewGameObjectNoActivation(*gameObject, name);
    return gameObject;
}

// Reads names up to the terminating null; a null first name adds nothing. Without the terminator
// va_arg would read past the arguments passed.
void AddComponentsByNamesV(GameObject& gameObject, const char* firstName, va_list names)
{
    CoreString error;
    for (const char* name = firstName; name != nullptr; name = va_arg(names, const char*))
    {
        // AddComponent appends to the error text, so text left from one failed name would
        // otherwise show up in the log entry of the next.
        error.clear();
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            LogError(error.c_str(), gameObject.GetInstanceID());
    }
}
} // namespace

CoreString ConcreteAlternatives(int classID)
{
    dynamic_array<int> derived(kMemTempAlloc);
    Object::ListDerivedClasses(classID, derived, true);
    CoreString text;
    for (size_t i = 0; i < derived.size(); ++i)
    {
        if (i != 0)
            text += " or ";
        text += "'";
        text += Object::ClassNameOf(derived[i]);
        text += "'";
    }
    return text;
}

// For any class but the behaviour class the script argument is ignored. For behaviours the match
// is made on the class of the managed object, and the first match in component order wins.
Component* GameObject::GetComponentOfClassOrScript(int classID, const Object* script) const
{
    if (classID != kMonoBehaviourClassID)
        return GetComponentByClass(classID);
    if (script == nullptr || gScriptHooks == nullptr)
        return nullptr;
    const ScriptingClassPtr scriptClass = gScriptHooks->getClassOfScript(*script);
    if (scriptClass == nullptr)
        return nullptr;
    for (const ComponentPair& entry : m_Component)
    {
        // The class ID stored in the pair filters out other components before any hook is called
        // on them.
        if (!Object::IsDerivedFromClassID(entry.classID, kMonoBehaviourClassID))
            continue;
        // A behaviour without a managed object has no class to compare and is passed over.
        const ScriptingClassPtr objectClass = gScriptHooks->getManagedObjectClass(*entry.component);
        if (objectClass != nullptr && gScriptHooks->classDerivesFrom(objectClass, scriptClass))
            return entry.component;
    }
    return nullptr;
}

void SetComponentScriptHooks(const ComponentScriptHooks* hooks)
{
    gScriptHooks = hooks;
}

void InstallComponentRulesInGameObject()
{
    GameObject::SetConflictingClassesQuery(&ConflictsOf);
    GameObject::SetAddComponentFunction(&AddComponentForRepair);
}

// ---- Creation ------------------------------------------------------------------------------

void InitializeNewGameObjectNoActivation(GameObject& gameObject, const char* name)
{
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.OnAfterLoad(kAwakeNewObject);
}

void InitializeNewGameObject(GameObject& gameObject, const char* name)
{
    InitializeNewGameObjectNoActivation(gameObject, name);
    gameObject.Activate();
}

// The game object is activated before its components are added, so they join one that is already
// active. A name that fails is logged and the game object is still returned.
GameObject* CreateGameObject(const char* name, const char* firstComponent, ...)
{
    GameObject* gameObject = NewGameObject(name, true, nullptr);
    if (gameObject == nullptr)
        return nullptr;
    va_list names;
    va_start(names, firstComponent);
    AddComponentsByNamesV(*gameObject, firstComponent, names);
    va_end(names);
    return gameObject;
}

// With activate false the components are added to a game object that has not been activated, and
// it is returned in that state.
GameObject* CreateGameObjectHidden(const char* name, bool activate, int hideFlags, const char* firstComponent, ...)
{
    GameObject* gameObject = NewGameObject(name, activate, &hideFlags);
    if (gameObject == nullptr)
        return nullptr;
    va_list names;
    va_start(names, firstComponent);
    AddComponentsByNamesV(*gameObject, firstComponent, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateGameObjectForScript(const char* name)
{
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

void AddComponentsByNames(GameObject& gameObject, const char* firstName, ...)
{
    va_list names;
    va_start(names, firstName);
    AddComponentsByNamesV(gameObject, firstName, names);
    va_end(names);
}

// Engine classes are tried before script classes, so an engine component wins over a script of the
// same name. The prefix is optional: "RadirEngine.Transform" loses its first 12 characters and is
// looked up as "Transform".
Component* AddComponentByName(GameObject& gameObject, const char* className, CoreString* error)
{
    constexpr const char kEnginePrefix[] = "RadirEngine.";
    constexpr size_t kEnginePrefixLength = sizeof(kEnginePrefix) - 1;
    // strncmp needs a valid string, so null is treated as an empty name.
    if (className == nullptr)
        className = "";
    if (strncmp(className, kEnginePrefix, kEnginePrefixLength) == 0)
        className += kEnginePrefixLength;

    const int classID = Object::ClassIDOf(className);
    // An engine class that is not a component does not fail here, because a script class may still
    // have that name.
    if (classID != -1 && Object::IsDerivedFromClassID(classID, kComponentClassID))
        return AddComponent(gameObject, classID, nullptr, error);

    ScriptingClassPtr scriptClass = gScriptHooks != nullptr ? gScriptHooks->findScriptClassByName(className) : nullptr;
    if (scriptClass != nullptr)
        return AddComponent(gameObject, kMonoBehaviourClassID, scriptClass, error);

    // classID still holds the result of the engine lookup, which separates an unknown name from a
    // known class that is not a component.
    if (classID == -1)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", className));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
    return nullptr;
}

// Checks the whole set of requests before creating any, so a rule violation leaves the game object
// without half of its requirements. The check puts each class behind the ones it needs: if A
// requires B, toAdd becomes [B, A].
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, CoreString* error)
{
    ComponentRequests toAdd(kMemTempAlloc);
    ComponentRequests planned(kMemTempAlloc);
    if (!CheckComponentRequirementsAndConflicts(gameObject, classID, scriptClass, toAdd, planned, error)
        || toAdd.empty())
        return nullptr;

    Component* component = nullptr;
    CoreString requestError;
    // The class asked for is the last request, so the last result is the one to return. A failed
    // requirement does not stop the loop; its text is appended to error, which can therefore be
    // non-empty although a component is returned.
    for (const ComponentRequest& request : toAdd)
    {
        requestError.clear();
        component = AddComponentWithScript(gameObject, request.classID, request.scriptClass, &requestError);
        if (error != nullptr)
            *error += requestError;
    }
    return component;
}

// Skips the requirement and conflict checks that AddComponent makes. The script class has an
// effect just for the behaviour class.
Component* AddComponentWithScript(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, CoreString* error)
{
    return AddComponentCore(gameObject, classID, scriptClass, error);
}

// Calls itself for each missing requirement, sharing both lists. A class enters planned before its
// requirements are looked at and toAdd after them, so A requiring B gives planned [A, B] and toAdd
// [B, A]. On false the lists may hold a partial result and must not be used for creation.
bool CheckComponentRequirementsAndConflicts(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
    ComponentRequests& toAdd, ComponentRequests& planned, CoreString* error)
{
    const char* className = Object::ClassNameOf(classID);
    const char* objectName = gameObject.GetName();
    if (gameObject.IsDestroying())
    {
        SetError(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    if (!Object::IsDerivedFromClassID(classID, kComponentClassID))
    {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
        return false;
    }
    if (Component* existing = gameObject.FindConflictingComponent(classID))
    {
        SetError(error,
            FormatString(
                "Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                className, objectName, existing->GetClassName()));
        return false;
    }
    // Planned components are not attached yet, so the test against the game object can't see them.
    // This catches, for example, two requirements of the same class that conflict with each other.
    const dynamic_array<int>& conflicts = GetConflictingComponentClasses(classID);
    for (const ComponentRequest& request : planned)
    {
        for (int conflicting : conflicts)
        {
            if (!Object::IsDerivedFromClassID(request.classID, conflicting))
                continue;
            SetError(error,
                FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                    className, objectName, Object::ClassNameOf(conflicting)));
            return false;
        }
    }
    // Derived components count as well, so an existing component of a derived class also blocks a
    // class that allows a single instance.
    if (gameObject.CountDerivedComponents(classID) > 0 && !AllowsMultipleComponents(classID))
    {
        SetError(error,
            FormatString("Can't add component '%s' to %s because such a component is already added to the game object!",
                className, objectName));
        return false;
    }
    // Both bits must be set. A flag word with 0x100000 alone masks to 0x100000, which differs from
    // 0x120000, and passes.
    if ((gameObject.GetFlagWord() & kGeneratedPrefabFlags) == kGeneratedPrefabFlags)
    {
        SetError(error,
            FormatString("Can't add component '%s' to %s because the game object is a generated prefab and can only be "
                         "modified through an AssetPostprocessor.",
                className, objectName));
        return false;
    }
    if (IsAbstractClass(classID))
    {
        SetError(error,
            FormatString("Cannot add component of type '%s' because it is abstract. Add component of type that is "
                         "derived from '%s' instead.",
                className, className));
        return false;
    }

    // Must come before the loop below. If A requires B and B requires A, the check of B finds A
    // already planned and the recursion ends.
    planned.push_back({classID, scriptClass});

    for (int required : GetRequiredComponentClasses(classID))
    {
        if (gameObject.GetComponentByClass(required) != nullptr || PlannedDerivesFrom(planned, required))
            continue;
        // An abstract requirement can't be created, and choosing among its derived classes is left
        // to the user, so the message lists the candidates.
        if (IsAbstractClass(required))
        {
            SetError(error,
                FormatString(
                    "Adding component failed. Add required component of type %s to the game object '%s' first.",
                    ConcreteAlternatives(required).c_str(), objectName));
            return false;
        }
        // Requirements from the class table carry no script. A failure at any depth fails the
        // whole request, with the error text of the class that caused it.
        if (!CheckComponentRequirementsAndConflicts(gameObject, required, nullptr, toAdd, planned, error))
            return false;
    }

    // Runs while the behaviour is planned but not yet in toAdd, so components the script requires
    // are placed ahead of it and exist when the script is set.
    if (classID == kMonoBehaviourClassID && gScriptHooks != nullptr && scriptClass != nullptr
        && !gScriptHooks->checkScriptRequirements(gameObject, scriptClass, toAdd, planned, error))
        return false;

    toAdd.push_back({classID, scriptClass});
    return true;
}

// ---- Removal and destruction ---------------------------------------------------------------

namespace
{
// A behaviour by its script class, anything else by its class name.
CoreString DescribeComponent(const Component& component)
{
    if (component.QueryClassID() == kMonoBehaviourClassID && gScriptHooks != nullptr)
    {
        CoreString name = gScriptHooks->getScriptClassName(component);
        name += " (Script)";
        return name;
    }
    return CoreString(component.GetClassName());
}

// Compares exact classes, not derivation. Two behaviours match when they run the same script
// class; a behaviour without one matches nothing, so the caller counts the component itself
// separately.
bool IsSameKind(const Component& candidate, const Component& component, ScriptingClassPtr scriptClass)
{
    if (component.QueryClassID() == kMonoBehaviourClassID)
        return scriptClass != nullptr && candidate.QueryClassID() == kMonoBehaviourClassID
            && ScriptClassOf(candidate) == scriptClass;
    return candidate.QueryClassID() == component.QueryClassID();
}
} // namespace

// Refuses a plain Transform, and a component that others depend on when no second one of its kind
// would remain. A component not attached to a game object gives false with no error text; success
// clears the text.
bool CanRemoveComponent(Component& component, CoreString* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    const int classID = component.QueryClassID();
    if (classID == kTransformClassID)
    {
        SetError(error,
            FormatString(
                "Can't destroy Transform component of '%s'. If you want to destroy the game object, please "
                "call 'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                gameObject->GetName()));
        return false;
    }

    const ScriptingClassPtr scriptClass = classID == kMonoBehaviourClassID ? ScriptClassOf(component) : nullptr;
    CoreString dependents;
    int sameKind = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* other = gameObject->GetComponentPtrAtIndex(i);
        if (other == nullptr)
            continue;
        const dynamic_array<int>& required = GetRequiredComponentClasses(other->QueryClassID());
        // The binary search relies on the list of required classes being sorted by class ID.
        if (std::binary_search(required.begin(), required.end(), classID))
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += other->GetClassName();
        }
        // The component counts itself, so a sameKind of 2 means another one stays behind. With one
        // dependent and two components of the needed kind removal is allowed; with a single one
        // sameKind is 1 and it is refused.
        if (other == &component || IsSameKind(*other, component, scriptClass))
            ++sameKind;
    }
    if (!dependents.empty() && sameKind < 2)
    {
        SetError(error,
            FormatString(
                "Can't remove %s because %s depends on it", DescribeComponent(component).c_str(), dependents.c_str()));
        return false;
    }
    SetError(error, CoreString());
    return true;
}

namespace
{
// Compares addresses without reading the object, so it may be given a pointer to something already
// deleted. The ID must have been read while the object was known to exist.
bool IsStillAlive(InstanceID instanceID, const Object* object)
{
    return Object::IDToPointer(instanceID) == object;
}

// A Transform leaves the hierarchy before it goes: its children become roots that keep their
// world pose, and its father forgets it, so no link is left pointing at freed memory.
void DetachTransformFromHierarchy(Transform& transform)
{
    // Works from the last child and ends when the count reaches zero. When SetParent refuses, both
    // links are cut by hand; otherwise the count would not drop and the loop would not end.
    while (transform.GetChildrenCount() > 0)
    {
        Transform& child = transform.GetChild(transform.GetChildrenCount() - 1);
        if (!child.SetParent(nullptr, kSetParentKeepWorldPose))
        {
            child.SetParentInternal(nullptr);
            transform.RemoveChild(&child);
        }
    }
    transform.RemoveFromParent(true);
    transform.SetParentInternal(nullptr);
}

// Runs the refusals first, then deactivates, notifies, unlinks and deletes. Here force bypasses
// just CanRemoveComponent; the other refusals still hold.
void DestroyComponentWithChecks(Component& component, bool force)
{
    const InstanceID instanceID = component.GetInstanceID();
    const int classID = component.QueryClassID();
    // Catches a behaviour that is destroyed again from its own destruction callbacks.
    if (classID == kMonoBehaviourClassID && gScriptHooks != nullptr && gScriptHooks->isDestroying(component))
    {
        LogError(kDestroyedTwiceText, 0);
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    // Without a game object there is nothing to deactivate or detach from, and the remaining
    // checks, which ask the game object, do not apply.
    if (gameObject == nullptr)
    {
        component.OnBeforeDestroy();
        DestroyObjectNow(&component);
        return;
    }
    if (IsImmediateDestroyForbidden())
    {
        LogError("Destroying components immediately is not permitted during physics trigger/contact, animation event "
                 "callbacks or OnValidate. You must use Destroy instead.",
            instanceID);
        return;
    }
    if (gameObject->IsDestroying())
    {
        LogError(kDestroyedTwiceText, 0);
        return;
    }
    if (gameObject->IsActivating())
    {
        LogError("Cannot destroy Component while GameObject is being activated or deactivated.",
            gameObject->GetInstanceID());
        return;
    }
    CoreString error;
    if (!force && !CanRemoveComponent(component, &error))
    {
        LogError(error.c_str(), instanceID);
        return;
    }
    // Kept outside CanRemoveComponent, so a RectTransform is refused even with force, while a
    // forced plain Transform goes on.
    if (classID == kRectTransformClassID)
    {
        LogError(FormatString("Can't destroy RectTransform component of '%s'. If you want to destroy the game object, "
                              "please call 'Destroy' on the game object instead. Destroying the RectTransform "
                              "component is not allowed.",
                     gameObject->GetName())
                     .c_str(),
            instanceID);
        return;
    }

    if (gameObject->IsActiveInHierarchy())
    {
        // Deactivation can run callbacks that destroy this component. If the ID no longer leads to
        // it, that work is done and the pointer must not be used again. The same holds after
        // OnBeforeDestroy.
        component.Deactivate(Radir::kWillDestroySingleComponentDeactivate);
        if (!IsStillAlive(instanceID, &component))
            return;
    }
    component.OnBeforeDestroy();
    if (!IsStillAlive(instanceID, &component))
        return;

    if (Object::IsDerivedFromClassID(classID, kTransformClassID))
        DetachTransformFromHierarchy(static_cast<Transform&>(component));
    // The index is looked up here and not earlier, because the callbacks above may have changed
    // the component list. If the component is no longer listed, the failure is logged and the
    // object is still deleted.
    const int index = gameObject->GetComponentIndex(&component);
    if (index == -1)
        LogError("Component Removing internal failure", 0);
    else
        gameObject->RemoveComponentAtIndex(index);
    DestroyObjectNow(&component);
}

// Looks one level up. A game object without a Transform or a father gives false.
bool IsFatherBeingActivated(const GameObject& gameObject)
{
    const Transform* transform = gameObject.GetTransform();
    const Transform* father = transform != nullptr ? transform->GetParent() : nullptr;
    const GameObject* fatherObject = father != nullptr ? father->GetGameObjectPtr() : nullptr;
    return fatherObject != nullptr && fatherObject->IsActivating();
}

void DestroyGameObjectWithChecks(GameObject& gameObject)
{
    if (IsImmediateDestroyForbidden())
    {
        LogError("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event "
                 "callbacks or OnValidate. You must use Destroy instead.",
            gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        LogError(kDestroyedTwiceText, 0);
        return;
    }
    if (gameObject.IsActivating() || IsFatherBeingActivated(gameObject))
    {
        LogError(kGameObjectBusyText, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

// Parents before children; a game object in the middle of activation keeps its subtree.
int MarkHierarchyForDestruction(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        LogError(kGameObjectBusyText, gameObject.GetInstanceID());
        return 0;
    }
    gameObject.WillDestroyGameObject();
    // Counts the objects to delete, each game object adding one for itself. A game object with 2
    // components and a child with 1 gives 3 + 2 = 5.
    int count = gameObject.GetComponentCount() + 1;
    if (Transform* transform = gameObject.GetTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                count += MarkHierarchyForDestruction(*child);
        }
    }
    return count;
}

void AddToBatchDelete(Object* object, DeleteBatch& batch)
{
    // A persistent object is detached from its file before it joins the batch, while its instance
    // ID can still be read from it. Without the hooks this step is skipped.
    if (object->IsPersistent())
    {
        if (const PersistentManagerHooks* hooks = GetPersistentManagerHooks())
            hooks->detachObjectFromFile(object->GetInstanceID(), true);
    }
    AppendToDeleteBatch(batch, object);
}

// Children first, in sibling order; each game object after its own components.
void BatchDestroyHierarchy(GameObject& gameObject, DeleteBatch& batch)
{
    Transform* transform = gameObject.GetTransform();
    if (transform != nullptr)
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                BatchDestroyHierarchy(*child, batch);
        }
    }
    if (gameObject.IsActivating())
    {
        if (transform != nullptr)
            transform->RemoveFromParent(true);
        LogError(kGameObjectBusyText, gameObject.GetInstanceID());
        return;
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            AddToBatchDelete(component, batch);
    }
    AddToBatchDelete(&gameObject, batch);
}
} // namespace

// Picks the path by class; null is ignored. The force argument reaches components alone. An
// AssetBundle is refused, and any other kind of object is deleted without checks.
void DestroyObjectWithChecks(Object* object, bool force)
{
    if (object == nullptr)
        return;
    const int classID = object->GetClassID();
    if (Object::IsDerivedFromClassID(classID, kComponentClassID))
        DestroyComponentWithChecks(static_cast<Component&>(*object), force);
    else if (Object::IsDerivedFromClassID(classID, kGameObjectClassID))
        DestroyGameObjectWithChecks(static_cast<GameObject&>(*object));
    else if (Object::IsDerivedFromClassID(classID, kAssetBundleClassID))
        LogError("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                 "AssetBundle.",
            object->GetInstanceID());
    else
        DestroyObjectNow(object);
}

// Deactivates while the hierarchy is still linked, then marks and counts it, unlinks the root from
// its father, and deletes everything in one batch. It does not make the refusals of
// DestroyObjectWithChecks itself.
void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(Radir::kWillDestroyGameObjectDeactivate);
    const int count = MarkHierarchyForDestruction(gameObject);
    if (Transform* transform = gameObject.GetTransform())
        transform->RemoveFromParent(true);
    // The count includes the root, so zero means the root was in the middle of activation and
    // nothing was marked.
    if (count == 0)
        return;
    DeleteBatch batch;
    BeginDeleteBatch(batch, count);
    BatchDestroyHierarchy(gameObject, batch);
    CommitDeleteBatch(batch);
}

// ---- Queries -------------------------------------------------------------------------------

Component* FindComponentInParentsExactClassID(GameObject& gameObject, int classID)
{
    // Starts at the game object itself, so its own component wins over one further up. The walk
    // follows Transforms; a game object without one finds nothing, not even on itself.
    for (Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        if (Component* component = owner->GetComponentExactClass(classID))
            return component;
    }
    return nullptr;
}

// Appends to components without clearing it, a game object before its descendants. Classes derived
// from classID match too. An inactive game object is left out unless includeInactive is set, but
// its children are still visited.
void GetComponentsInChildren(
    GameObject& gameObject, bool includeInactive, int classID, dynamic_array<Component*>& components)
{
    if (includeInactive || gameObject.IsActiveInHierarchy())
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
                components.push_back(gameObject.GetComponentPtrAtIndex(i));
        }
    }
    if (Transform* transform = gameObject.GetTransform())
    {
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                GetComponentsInChildren(*child, includeInactive, classID, components);
        }
    }
}

// Collects instance IDs first because a receiver may destroy other game objects. Each ID is
// resolved just before its turn, so one destroyed meanwhile is skipped, and one created meanwhile
// is not in the list. All receivers share the same argument object.
void DispatchMessageToAllActiveGameObjects(const NativeMessage& message, MessageArgument& argument)
{
    dynamic_array<InstanceID> instanceIDs(kMemTempAlloc);
    Object::FindInstanceIDsOfType(kGameObjectClassID, instanceIDs, false);
    for (InstanceID instanceID : instanceIDs)
    {
        GameObject* gameObject = Object::DynamicCast<GameObject>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
            gameObject->DispatchMessage(message, argument);
    }
}

// Null becomes the text "null". Without script hooks a behaviour is described by its engine class
// like any other object.
CoreString ObjectToString(Object* object)
{
    if (object == nullptr)
        return CoreString("null");
    CoreString type;
    if (object->GetClassID() == kMonoBehaviourClassID && gScriptHooks != nullptr)
        type = gScriptHooks->getScriptFullClassName(static_cast<Component&>(*object));
    else
        type = FormatString("RadirEngine.%s", object->GetClassName());
    return FormatString("%s (%s)", object->GetName(), type.c_str());
}

CoreString GetHierarchyPath(Object* object)
{
    if (object == nullptr)
        return CoreString();
    GameObject* gameObject = Object::DynamicCast<GameObject>(object);
    if (gameObject == nullptr)
    {
        if (Component* component = Object::DynamicCast<Component>(object))
            gameObject = component->GetGameObjectPtr();
    }
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return CoreString();

    dynamic_array<const char*> names(kMemTempAlloc);
    // Collects names from the object up to the root, so the list is in reverse order of the path.
    for (; transform != nullptr; transform = transform->GetParent())
        names.push_back(transform->GetName());
    CoreString path;
    // Testing before decrementing keeps the unsigned index from wrapping below zero. Names [C, B,
    // A] are read from index 2 down to 0 and give "A/B/C", with no slash after index 0.
    for (size_t i = names.size(); i-- > 0;)
    {
        path += names[i];
        if (i != 0)
            path += "/";
    }
    return path;
}

CoreString DescribeHierarchyPath(Object* object)
{
    const CoreString path = GetHierarchyPath(object);
    // Without a path the result is empty, not a sentence with empty quotes.
    if (path.empty())
        return CoreString();
    return FormatString("Scene hierarchy path \"%s\"", path.c_str());
}
