/*
 * Links the object model's components to the script classes behind them.
 * InstallScriptComponentHooks hands over a table of functions that tell a component's script
 * class, give a new component its class and decide whether a script may be added. That decision
 * runs through CheckScriptRequirements: first the script's status, then the single-instance rule,
 * then the required components, which are planned into the caller's two request lists. A refusal
 * returns false and puts its reason into the error string, if there is one.
 */
#include "Runtime/Mono/ScriptComponentHooks.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/CloneObject.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/RectTransform.h"

#include <strings.h>

#include <utility>

namespace
{
// Compares the exact class id, which makes the cast valid. A native class derived from
// MonoBehaviour with an id of its own gives null here.
const MonoBehaviour* AsScriptComponent(const Radir::Component& component)
{
    return component.GetClassID() == MonoBehaviour::kClassID ? static_cast<const MonoBehaviour*>(&component) : nullptr;
}

ScriptingClassPtr ComponentScriptClass(const Radir::Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr ? behaviour->GetClass() : nullptr;
}

CoreString ComponentScriptClassName(const Radir::Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr ? behaviour->GetScriptClassName() : CoreString();
}

CoreString ComponentScriptFullName(const Radir::Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr ? behaviour->GetScriptFullName() : CoreString();
}

bool ComponentIsDestroying(const Radir::Component& component)
{
    const MonoBehaviour* behaviour = AsScriptComponent(component);
    return behaviour != nullptr && behaviour->IsDestroying();
}

// Null can mean that no script has this name or that the script found has no class.
ScriptingClassPtr ScriptClassByName(const char* className)
{
    MonoScript* script = FindMonoScriptByClassName(className);
    return script != nullptr ? script->GetClass() : nullptr;
}

ScriptingClassPtr ClassOfScriptAsset(const Object& script)
{
    // DynamicCast is given a mutable pointer, hence the const_cast; the asset is only read.
    const MonoScript* asset = Object::DynamicCast<MonoScript>(const_cast<Object*>(&script));
    return asset != nullptr ? asset->GetClass() : nullptr;
}

// Callers pass components deriving from MonoBehaviour.
ScriptingClassPtr BehaviourObjectClass(const Radir::Component& behaviour)
{
    // Takes the class from the live managed instance rather than from the script, so a behaviour
    // without an instance has none.
    const ScriptingObjectPtr instance = static_cast<const MonoBehaviour&>(behaviour).GetInstance();
    return instance != nullptr ? ScriptingObjectGetClass(instance) : nullptr;
}

// A new component of a class without script asset gets one made for it.
void SetComponentScript(Radir::Component& component, ScriptingClassPtr klass)
{
    if (component.GetClassID() != MonoBehaviour::kClassID)
        return;
    // The script asset is made before SetClass, so that it exists by the time the component takes
    // its class. An asset already known for the class is used as it is.
    if (FindMonoScriptByClass(klass) == nullptr)
        CreateMonoScriptForClass(klass);
    static_cast<MonoBehaviour&>(component).SetClass(klass);
}

// A class helper of the script library called with the class's System.Type; null when the
// helper is missing or threw (logged).
ScriptingObjectPtr AskAttributeHelper(ScriptingMethodPtr method, ScriptingClassPtr klass)
{
    if (method == nullptr || klass == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(ScriptingClassGetSystemType(klass));
    // The exception goes no further than this function. Callers see null, which they read as "no
    // such attribute": no single-instance limit and no required components.
    ScriptingExceptionPtr exception = nullptr;
    return invocation.InvokeObject(&exception);
}

// Returns false in every case, so that a check can refuse and leave in one statement. The text is
// built by the caller even when nobody asked for it.
bool Refuse(CoreString* error, CoreString text)
{
    if (error != nullptr)
        *error = std::move(text);
    return false;
}

// A script whose class cannot run as a behaviour is refused with the reason.
bool CheckScriptStatus(const MonoScript& script, CoreString* error)
{
    const int status = script.GetScriptType();
    // Tested first, so the editor mark below only chooses the message for a script that is already
    // refused.
    if (status == kScriptKindMonoBehaviour)
        return true;
    const char* name = script.GetName();
    const char* text;
    // A file-name mismatch is reported before the editor mark.
    if (status == -3)
        text = "Can't add script behaviour %s. The scripts file name does not match the name of the class defined "
               "in the script!";
    else if (script.IsEditorScript())
        text = "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be "
               "outside the 'Editor' folder.";
    else if (status == -5)
        text = "Can't add script behaviour %s. The script can't be an interface!";
    else if (status == kScriptKindAbstract)
        text = "Can't add script behaviour %s. The script class can't be abstract!";
    else if (status == kScriptKindUnresolved)
        text = "Script %s has not finished compilation yet. Please wait until compilation of the script has finished "
               "and try again.";
    else if (status == kScriptKindGeneric)
        text = "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
    else
        text = "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
    // The chosen text is the format string, and one name is all it gets: each message must hold
    // exactly one %s.
    return Refuse(error, FormatString(text, name));
}

// A class marked for a single instance (on itself or a base) refuses a second behaviour of it.
bool CheckSingleInstance(
    Radir::GameObject& gameObject, ScriptingClassPtr klass, const MonoScript* script, CoreString* error)
{
    // The helper returns the type that sets the limit, which may be a base of klass. If B carries
    // the mark and D1 and D2 derive from it, a D1 on the object refuses a D2, because both fall
    // under B.
    ScriptingObjectPtr parentType
        = AskAttributeHelper(GetCoreScriptingClasses().getParentTypeDisallowingMultipleInclusion, klass);
    ScriptingClassPtr parent = parentType != nullptr ? ScriptingClassFromSystemType(parentType) : nullptr;
    if (parent == nullptr)
        return true;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        ScriptingClassPtr existing = ComponentScriptClass(gameObject.GetComponentAtIndex(i));
        // Native components have no script class and are passed over. A class has to count as a
        // subclass of itself here, or the case existing == parent below could not occur.
        if (existing == nullptr || !ScriptingClassIsSubclassOf(existing, parent))
            continue;
        // A class without a script asset still needs a name for the message, so the managed class
        // name stands in.
        const CoreString className = script != nullptr ? script->GetScriptClassName() : ScriptingClassGetName(klass);
        if (existing == parent)
            return Refuse(error,
                FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                    className.c_str(), gameObject.GetName(), ScriptingClassGetName(existing)));
        return Refuse(error,
            FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!\nA GameObject can "
                         "only contain one '%s' component.",
                className.c_str(), gameObject.GetName(), ScriptingClassGetName(existing),
                ScriptingClassGetName(parent)));
    }
    return true;
}

// The managed class a request or a component stands for: its script class, else its class id's.
ScriptingClassPtr ManagedClassOf(int classID, ScriptingClassPtr scriptClass)
{
    // The script class goes first because plain behaviours share one class id, which would not
    // tell them apart.
    if (scriptClass != nullptr)
        return scriptClass;
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->ClassIDToScriptingClass(classID) : nullptr;
}

// Planned requests count as if already present. A component that two scripts need is thus not
// planned a second time, and two scripts that require each other do not go round endlessly once
// they are on the list. A derived class meets a requirement for its base.
bool RequirementMet(Radir::GameObject& gameObject, const ComponentRequests& planned, ScriptingClassPtr required)
{
    for (const ComponentRequest& request : planned)
    {
        ScriptingClassPtr klass = ManagedClassOf(request.classID, request.scriptClass);
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, required))
            return true;
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (ComponentMatchesScriptingClass(gameObject.GetComponentAtIndex(i), required))
            return true;
    }
    return false;
}

// An engine component class of the engine's namespace, else the script known for the class.
bool RequestForClass(ScriptingClassPtr required, ComponentRequest& request)
{
    const char* namespaze = ScriptingClassGetNamespace(required);
    // The namespace may be null, which strcasecmp does not accept, so that is tested first. The
    // comparison ignores case.
    if (namespaze != nullptr && strcasecmp(namespaze, "RadirEngine") == 0)
    {
        const int classID = Object::ClassIDOf(ScriptingClassGetName(required));
        // The name must belong to a component class; another engine class falls through to the
        // script lookup.
        if (classID >= 0 && Object::IsDerivedFromClassID(classID, Radir::Component::kClassID))
        {
            request = {classID, nullptr};
            return true;
        }
    }
    MonoScript* script = FindMonoScriptByClass(required);
    if (script == nullptr)
        return false;
    request = {MonoBehaviour::kClassID, script->GetClass()};
    // A script can be known and yet have no class. The request is already written then, so it
    // counts only when the result is true.
    return request.scriptClass != nullptr;
}

// The components the script's attributes require, each checked and planned like any other.
bool AddRequiredScriptComponents(Radir::GameObject& gameObject, ScriptingClassPtr klass, ComponentRequests& toAdd,
    ComponentRequests& planned, CoreString* error)
{
    // No array, whether there are no requirements or the helper failed, gives a count of 0 and the
    // check passes.
    ScriptingArrayPtr types = GetRequiredComponentsForClass(klass);
    const uint32_t count = types != nullptr ? ScriptingArrayGetLength(types) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* type = static_cast<ScriptingObjectPtr>(ScriptingArrayGetRef(types, i));
        ScriptingClassPtr required = type != nullptr ? ScriptingClassFromSystemType(type) : nullptr;
        // An entry that is null or has no class is skipped, not refused.
        if (required == nullptr || RequirementMet(gameObject, planned, required))
            continue;
        ComponentRequest request {};
        // A required class that is neither an engine component nor a known script does not block
        // the addition.
        if (!RequestForClass(required, request))
            continue;
        const ClassRegistryEntry* info = Object::GetClassInfo(request.classID);
        // An abstract component class cannot be created, so the user is told which concrete ones
        // to choose from. A concrete one already on the object or planned has met the requirement
        // above and never gets here.
        if (info != nullptr && info->isAbstract)
            return Refuse(error,
                FormatString("Adding component failed. Add required component of type %s to the game object '%s' "
                             "first.",
                    ConcreteAlternatives(request.classID).c_str(), gameObject.GetName()));
        // The same two lists are passed on, so later turns see what earlier ones planned. If a
        // later type is refused, nothing planned before it is taken back here.
        if (!CheckComponentRequirementsAndConflicts(
                gameObject, request.classID, request.scriptClass, toAdd, planned, error))
            return false;
    }
    return true;
}

// Own status and single-instance limit come before the required components, so a script refused
// for itself plans nothing. A class without a script asset has no status to check and goes
// straight to the limit.
bool CheckScriptRequirements(Radir::GameObject& gameObject, ScriptingClassPtr klass, ComponentRequests& toAdd,
    ComponentRequests& planned, CoreString* error)
{
    const MonoScript* script = FindMonoScriptByClass(klass);
    if (script != nullptr && !CheckScriptStatus(*script, error))
        return false;
    if (!CheckSingleInstance(gameObject, klass, script, error))
        return false;
    return AddRequiredScriptComponents(gameObject, klass, toAdd, planned, error);
}

// Called for behaviours only: a clone has its source's class, which derives from 114.
void CopyCloneScript(Object& clone, const Object& source)
{
    static_cast<MonoBehaviour&>(clone).CopyScriptFrom(static_cast<const MonoBehaviour&>(source));
}
// Layout components that drive a rect's values hear that they are to apply them again.
void ReapplyDrivenPropertiesOfRect(UI::RectTransform& rectTransform)
{
    // A script library without this method leaves the rect as it is.
    if (ScriptingMethodPtr method = GetCoreScriptingClasses().sendReapplyDrivenProperties)
        InvokeStaticWithNativeObject(method, &rectTransform);
}
} // namespace

// Installs the whole link in one go: the component table, the clone function, the rect callback
// and the message receiver.
void InstallScriptComponentHooks()
{
    // Filled by position, so the order must match the fields of ComponentScriptHooks.
    // ComponentScriptClassName and ComponentScriptFullName have the same signature, and swapping
    // them would still compile. The table is static because its address is handed over below and
    // has to stay valid.
    static const ComponentScriptHooks hooks = {
        &ComponentScriptClass,
        &ComponentScriptClassName,
        &ComponentScriptFullName,
        &ComponentIsDestroying,
        &ScriptClassByName,
        &SetComponentScript,
        &CheckScriptRequirements,
        &ClassOfScriptAsset,
        &BehaviourObjectClass,
        &ScriptingClassHasParent,
    };
    SetComponentScriptHooks(&hooks);
    SetCloneScriptFunction(&CopyCloneScript);
    UI::RectTransform::SetReapplyDrivenPropertiesCall(&ReapplyDrivenPropertiesOfRect);
    InstallScriptMessageReceiver();
}

// The helper's result is taken as an array without a check; AddRequiredScriptComponents reads its
// elements as System.Type objects. Null when klass is null or the helper gives nothing.
ScriptingArrayPtr GetRequiredComponentsForClass(ScriptingClassPtr klass)
{
    return static_cast<ScriptingArrayPtr>(AskAttributeHelper(GetCoreScriptingClasses().getRequiredComponents, klass));
}

// A behaviour is matched by its script class, another component by the managed class of its class
// id; derived classes match too. False when klass is null or no managed class is found, as before
// the scripting manager exists.
bool ComponentMatchesScriptingClass(const Radir::Component& component, ScriptingClassPtr klass)
{
    ScriptingClassPtr own = ManagedClassOf(component.GetClassID(), ComponentScriptClass(component));
    return own != nullptr && klass != nullptr && ScriptingClassIsSubclassOf(own, klass);
}
