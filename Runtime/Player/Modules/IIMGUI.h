#pragma once

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/ListNode.h"

class BehaviourControlIds;
class MonoBehaviour;

// What the engine asks of the immediate-mode GUI module once it has published itself
// (GetIIMGUI): behaviours with OnGUI are registered with its list and run by its passes, each
// keeping the control-id list the module makes for it.
class IIMGUI
{
public:
    virtual ~IIMGUI() = default;

    // One behaviour's GUI code for the event of the display; whether the event was used.
    virtual bool DoGUI(int displayIndex, BehaviourControlIds& ids, int layout, int skinMode, ScriptingMethodPtr method,
        ScriptingClassPtr klass, int instanceID)
        = 0;
    // Links the node at the end of the module's list (moving it there when linked).
    virtual void RegisterOnGUIBehaviour(ListNode<MonoBehaviour>& node) = 0;
    virtual ScriptingClassPtr GetGUIStyleClass() = 0;
    // The displays (bit per display) the script's OnGUI draws on; 1 without a target attribute.
    virtual int GetOnGUIDisplayMask(ScriptingClassPtr scriptClass) = 0;
    // The behaviour's id list, made on first need and freed with the behaviour.
    virtual BehaviourControlIds* CreateBehaviourControlIds() = 0;
    virtual void DestroyBehaviourControlIds(BehaviourControlIds* ids) = 0;
};
