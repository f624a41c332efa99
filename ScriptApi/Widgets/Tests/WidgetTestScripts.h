#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Widgets/EventSystem/IEventHandler.h"

#include <string>
#include <vector>

// Script classes of the UI library's tests, in their own image "WidgetsTests.dll". Calls note what
// they saw in one shared log.
namespace WidgetsTests
{
std::vector<std::string>& WidgetLog();

// A handler kind of the dispatch tests.
struct IProbeHandler : managed::Object
{
    void OnProbe(managed::Object* eventData);
};
RADIR_MANAGED_TYPE(IProbeHandler);

// Notes "<game object>" for each event; with `raises` set it then raises; with `nestedRoot` set
// it first dispatches upward from there (with s_Function).
struct ProbeHandler : RadirEngine::MonoBehaviour
{
    bool raises;
    managed::Object* nestedRoot; // a GameObject

    static inline RadirEngine::UI::EventFunction<IProbeHandler>* s_Function = nullptr;

    void OnProbe(managed::Object* eventData);
    // The event function of the handler kind.
    static void Execute(IProbeHandler* handler, managed::Object* eventData);
};
RADIR_MANAGED_TYPE(ProbeHandler);

// Hosts tweens and notes the values they deliver: "colour:r,g,b,a" and "value:v".
struct TweenHost : RadirEngine::MonoBehaviour
{
    void OnColour(RadirEngine::Color colour);
    void OnValue(float value);
};
RADIR_MANAGED_TYPE(TweenHost);

// A plain object for the pools.
struct PoolItem : managed::Object
{
    int32_t serial;
    void Construct();
    static inline int32_t s_Made = 0;
};
RADIR_MANAGED_TYPE(PoolItem);

inline constexpr const char* kWidgetTestImageName = "WidgetsTests.dll";
void RegisterWidgetTestImages();
} // namespace WidgetsTests
