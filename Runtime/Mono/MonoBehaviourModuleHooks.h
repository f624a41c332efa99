#pragma once

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/ListNode.h"

namespace Radir
{
class Component;
}
class BehaviourControlIds;
class IAnimationBinding;
class MonoBehaviour;
class Object;

// The effect a script's OnRenderImage adds to its camera: the behaviour, the callback the camera
// calls with its source and destination render textures, and the two attribute flags.
struct ImageFilter
{
    Object* behaviour = nullptr;
    void (*callback)(Object* behaviour, Object* source, Object* destination) = nullptr;
    bool transformsToLDR = false;
    bool opaque = false;
};

// The modules that call scripts on their own schedule sit above the bridge: the animation module,
// the immediate-mode GUI module and the cameras with their render manager install these hooks
// when they exist. A null hook means the module is missing.
//
// Threads: main thread.
struct MonoBehaviourModuleHooks
{
    // Animation: registers a custom binding for a class id and binding type.
    void (*registerAnimationBinding)(int classID, int customBindingType, IAnimationBinding* binding) = nullptr;

    // Immediate-mode GUI: the display mask of a script's OnGUI, the registration of a behaviour's
    // GUI node, the id lists the behaviours keep, and one behaviour's GUI code for an event.
    int (*getOnGUIDisplayMask)(ScriptingClassPtr klass) = nullptr;
    void (*registerOnGUIBehaviour)(ListNode<MonoBehaviour>& node) = nullptr;
    BehaviourControlIds* (*createControlIds)() = nullptr;
    void (*destroyControlIds)(BehaviourControlIds* ids) = nullptr;
    bool (*doGUI)(int displayIndex, BehaviourControlIds& ids, int layout, int skinMode, ScriptingMethodPtr method,
        ScriptingClassPtr klass, int instanceID)
        = nullptr;

    // Render manager: the list of OnRenderObject receivers, which it walks calling
    // MonoBehaviour::RenderObject.
    List<MonoBehaviour>* (*renderObjectReceivers)() = nullptr;

    // Cameras: a camera component's image filters.
    void (*addImageFilter)(Radir::Component& camera, const ImageFilter& filter) = nullptr;
    void (*removeImageFilter)(Radir::Component& camera, const ImageFilter& filter) = nullptr;
};

// The hooks are replaced whole; a module fills its own fields from the current record.
void SetMonoBehaviourModuleHooks(const MonoBehaviourModuleHooks& hooks);
const MonoBehaviourModuleHooks& GetMonoBehaviourModuleHooks();
