#pragma once

#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace RadirEngine
{
struct Camera;

// Alpha and interaction switches inherited by the subtree below its game object.
struct CanvasGroup : Behaviour
{
    float get_alpha();
    void set_alpha(float value);
    bool get_interactable();
    void set_interactable(bool value);
    bool get_blocksRaycasts();
    void set_blocksRaycasts(bool value);
    // Stored data only.
    bool get_ignoreParentGroups();
    // The same answer for every point and camera: whether the group blocks raycasts.
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera);
};
RADIR_MANAGED_TYPE(CanvasGroup);
} // namespace RadirEngine
