#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

namespace Radir
{
class GameObject;
}

// A component query of the script API's GetComponent family.
struct ComponentSearchQuery
{
    Radir::GameObject* gameObject = nullptr;
    ScriptingObjectPtr systemType = nullptr;
    // A List<T> to fill in place, or null for a new array.
    ScriptingObjectPtr resultList = nullptr;
    uint8_t recursive = 0;
    uint8_t singleResult = 0;
    uint8_t includeInactive = 0;
    // Direction of a recursive search: 0 children, 1 parents; others find nothing.
    uint32_t reverse = 0;
    // The element class of a new array: the searched class, else the core Component class.
    uint8_t useSearchTypeAsArrayElement = 0;
};

// The first match's wrapper (single result), a new array of the matches, or null after filling
// the list. A null type raises System.ArgumentException "Type cannot be null.". Main thread.
ScriptingObjectPtr FindComponentsOfType(const ComponentSearchQuery& query);

// The first component of an engine class (no runtime subclass test); a script class or interface
// goes through FindComponentsOfType on the game object alone.
ScriptingObjectPtr GetComponentFastPath(Radir::GameObject& gameObject, ScriptingObjectPtr systemType);
