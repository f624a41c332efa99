#pragma once

#include "Runtime/Player/Modules/IIMGUI.h"

class OnGUIRegistry;

// The immediate-mode GUI module: published as IIMGUI from engine start-up to clean-up, with the
// player loop's GUI input and per-display repaint hooks set.
class IMGUIModule : public IIMGUI
{
public:
    bool DoGUI(int displayIndex, BehaviourControlIds& ids, int layout, int skinMode, ScriptingMethodPtr method,
        ScriptingClassPtr klass, int instanceID) override;
    void RegisterOnGUIBehaviour(ListNode<MonoBehaviour>& node) override;
    ScriptingClassPtr GetGUIStyleClass() override;
    int GetOnGUIDisplayMask(ScriptingClassPtr scriptClass) override;
    BehaviourControlIds* CreateBehaviourControlIds() override;
    void DestroyBehaviourControlIds(BehaviourControlIds* ids) override;
};

void CreateIMGUIModule();
void DestroyIMGUIModule();
// Null outside the module's life.
OnGUIRegistry* GetOnGUIRegistry();
