#pragma once

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/ListNode.h"

class MonoBehaviour;

// What the engine asks of the immediate-mode GUI module once it has published itself
// (GetIIMGUI): script behaviours with OnGUI are linked into its list and run through its GUI
// passes, each with a GUI state record it makes and frees.
class IIMGUI
{
public:
    virtual ~IIMGUI() = default;

    virtual int GetGUIObjectID(ScriptingClassPtr scriptClass) = 0;
    virtual void LinkGUINode(ListNode<MonoBehaviour>& node, int guiObjectID) = 0;
    virtual void* CreateGUIState() = 0;
    virtual void DestroyGUIState(void* state) = 0;
    virtual void RunGUIPass(void* state, ScriptingMethodPtr onGUI, ScriptingObjectPtr instance, int instanceID,
        const void* callerArguments)
        = 0;
};
