#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>
#include <string>

namespace RadirEngine
{
struct GameObject;
}

namespace RadirEngine::UI
{
struct RaycasterBase;

// One hit of a pointer ray cast: a value record, copied, never shared.
struct RaycastHitRecord
{
    GameObject* m_GameObject;
    RaycasterBase* module;
    float distance;
    float index; // the result list's count when the hit was appended
    int32_t depth;
    int32_t sortingLayer;
    int32_t sortingOrder;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;

    GameObject* GetGameObject() { return m_GameObject; }
    void SetGameObject(GameObject* value) { m_GameObject = value; }
    // Both the raycaster and the object hit are alive.
    bool IsValid();
    // Everything zero or none, the normal up.
    void Clear();
    static RaycastHitRecord Cleared();
    managed::String* Describe();
    std::string DescribeText();
};
static_assert(sizeof(RaycastHitRecord) == 72);
RADIR_MANAGED_TYPE(RaycastHitRecord);

// An engine object's name for the text forms, "Null" for none or a destroyed one.
std::string NameForText(managed::Object* object);
} // namespace RadirEngine::UI
