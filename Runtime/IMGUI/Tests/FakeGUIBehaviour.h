#pragma once

#include "Runtime/IMGUI/BehaviourControlIds.h"
#include "Runtime/IMGUI/DisplayGUIState.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/OnGUIRegistry.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A stand-in behaviour for the OnGUI pass without the scripting runtime: the pass reaches it
// through installed behaviour calls, which run its body on the display's current state the way
// the module's DoGUI runs a script (clip pass and begin/end around it). Each run is noted as
// "<name> <event type>", with " direct" for a behaviour without layout.
struct FakeGUIBehaviour
{
    explicit FakeGUIBehaviour(std::string behaviourName, bool layout = true)
        : name(std::move(behaviourName))
        , usesLayout(layout)
    {
        node.SetOwner(reinterpret_cast<MonoBehaviour*>(this));
    }

    static FakeGUIBehaviour& Of(MonoBehaviour& behaviour) { return *reinterpret_cast<FakeGUIBehaviour*>(&behaviour); }
    static std::vector<std::string>& Runs()
    {
        static std::vector<std::string> runs;
        return runs;
    }
    static bool Run(MonoBehaviour& behaviour, int layout, int displayIndex)
    {
        FakeGUIBehaviour& fake = Of(behaviour);
        DisplayGUIState& state = GetDisplayGUIState(displayIndex);
        GUIEvent& event = state.GetEvent();
        if (fake.noteRuns)
            Runs().push_back(fake.name + " " + std::to_string(event.type) + (layout != 0 ? "" : " direct"));
        state.clipStack.BeginPass(event);
        state.BeginBehaviourGUI(fake.ids);
        if (fake.body)
            fake.body(state);
        state.EndBehaviourGUI();
        state.clipStack.EndPass(event);
        return event.type == kGUIUsed;
    }
    static OnGUIBehaviourCalls Calls()
    {
        return {&Run, [](MonoBehaviour& b) { return &Of(b).ids; }, [](MonoBehaviour& b) { return Of(b).usesLayout; },
            [](MonoBehaviour& b) { return Of(b).displayMask; }};
    }

    std::string name;
    bool usesLayout;
    bool noteRuns = true;
    int displayMask = 1;
    BehaviourControlIds ids;
    std::function<void(DisplayGUIState&)> body;
    ListNode<MonoBehaviour> node;
};
