#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GameObject.h"

namespace managed
{
class Class;
}
using ScriptingClassPtr = managed::Class*;

// The engine's rules for putting components on game objects and taking them off, checked
// immediate destruction, and small game object queries several subsystems share.
//
// Component operations report why they failed through an error text the caller logs (or not);
// destruction refusals are logged as errors naming the object and leave it untouched.
//
// Threads: main thread only.

// A component to create: an engine class, or a behaviour (class 114) running a script class.
struct ComponentRequest
{
    int classID;
    ScriptingClassPtr scriptClass;
};
using ComponentRequests = dynamic_array<ComponentRequest>;

// What the component rules need from the scripting layer for behaviours. Installed when
// scripting starts; without it script classes are unknown and behaviours carry no script.
struct ComponentScriptHooks
{
    // The script class a behaviour runs, null for none.
    ScriptingClassPtr (*getScriptClass)(const Radir::Component& behaviour);
    // The class name of the behaviour's script, and "Namespace.Class" (the class name alone
    // without a namespace).
    CoreString (*getScriptClassName)(const Radir::Component& behaviour);
    CoreString (*getScriptFullClassName)(const Radir::Component& behaviour);
    // The behaviour's own mark while it is being destroyed.
    bool (*isDestroying)(const Radir::Component& behaviour);
    // The class of the script known by that class name, null when none.
    ScriptingClassPtr (*findScriptClassByName)(const char* className);
    // Gives a new behaviour its script (which may run script code that destroys it).
    void (*setScript)(Radir::Component& behaviour, ScriptingClassPtr scriptClass);
    // The script's own checks (status, single instance, required types) for a request of class
    // 114; further requests are added through CheckComponentRequirementsAndConflicts.
    bool (*checkScriptRequirements)(Radir::GameObject& gameObject, ScriptingClassPtr scriptClass,
        ComponentRequests& toAdd, ComponentRequests& planned, CoreString* error);
    // The class of a script asset (class 115), null when it has none; the class of a behaviour's
    // managed object, null without one; whether a class is another or derives from it.
    ScriptingClassPtr (*getClassOfScript)(const Object& script);
    ScriptingClassPtr (*getManagedObjectClass)(const Radir::Component& behaviour);
    bool (*classDerivesFrom)(ScriptingClassPtr klass, ScriptingClassPtr parent);
};
void SetComponentScriptHooks(const ComponentScriptHooks* hooks);
// "'A' or 'B'": the concrete classes that would satisfy an abstract requirement, in class-id
// order.
CoreString ConcreteAlternatives(int classID);

// Makes the game object code check conflicts and repair missing components by these rules;
// start-up does it.
void InstallComponentRulesInGameObject();

// ---- Creation ------------------------------------------------------------------------------
// The component names end with a null.
Radir::GameObject* CreateGameObject(const char* name, const char* firstComponent, ...);
Radir::GameObject* CreateGameObjectHidden(
    const char* name, bool activate, int hideFlags, const char* firstComponent, ...);
// Reset, name, after-load as a new object, then activation (not in the NoActivation form).
void InitializeNewGameObject(Radir::GameObject& gameObject, const char* name);
void InitializeNewGameObjectNoActivation(Radir::GameObject& gameObject, const char* name);
// A game object with a Transform; a null name becomes "New Game Object".
Radir::GameObject* CreateGameObjectForScript(const char* name);

// Each failure is logged as an error and the rest are still added.
void AddComponentsByNames(Radir::GameObject& gameObject, const char* firstName, ...);
Radir::Component* AddComponentByName(Radir::GameObject& gameObject, const char* className, CoreString* error);
// Adds the class's missing requirements first; returns the component asked for.
Radir::Component* AddComponent(
    Radir::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, CoreString* error);
Radir::Component* AddComponentWithScript(
    Radir::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, CoreString* error);
bool CheckComponentRequirementsAndConflicts(Radir::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
    ComponentRequests& toAdd, ComponentRequests& planned, CoreString* error);

// ---- Removal and destruction ---------------------------------------------------------------
bool CanRemoveComponent(Radir::Component& component, CoreString* error);
// The checked immediate destruction; `force` skips the removal checks.
void DestroyObjectWithChecks(Object* object, bool force);
// Deletes the game object and its descendants, children first, each after its components.
void DestroyGameObjectHierarchy(Radir::GameObject& gameObject);

// ---- Queries -------------------------------------------------------------------------------
Radir::Component* FindComponentInParentsExactClassID(Radir::GameObject& gameObject, int classID);
void GetComponentsInChildren(
    Radir::GameObject& gameObject, bool includeInactive, int classID, dynamic_array<Radir::Component*>& components);
void DispatchMessageToAllActiveGameObjects(const NativeMessage& message, MessageArgument& argument);
// "name (RadirEngine.Class)", a behaviour's full script class name in place of its class.
CoreString ObjectToString(Object* object);
// "A/B/C" from the root to the object's game object; empty for other objects.
CoreString GetHierarchyPath(Object* object);
CoreString DescribeHierarchyPath(Object* object);
