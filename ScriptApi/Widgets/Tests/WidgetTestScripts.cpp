/*
 * Defines the script classes that the widget tests attach or pool, and registers them as an image
 * of their own beside the widgets image. Event handlers and tween callbacks append text to one
 * shared log, which tests read to check what ran and in what order. A static initializer hands the
 * registration function to the test environment before the tests run. The registration itself
 * happens when that function is called.
 */
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/Object.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"
#include "ScriptApi/Widgets/Tests/GraphicTestScripts.h"
#include "ScriptApi/Widgets/Tests/LayoutTestScripts.h"
#include "ScriptApi/Widgets/WidgetsNames.h"
#include "ScriptApi/Widgets/WidgetsRegistration.h"

#include <sstream>

namespace WidgetsTests
{
namespace
{
// Gives "?" when the script object has no native object behind it, so logging still works then.
std::string NameOf(const RadirEngine::MonoBehaviour* self)
{
    const ::Object* native = ScriptingObjectGetCachedPtr(const_cast<RadirEngine::MonoBehaviour*>(self));
    return native != nullptr ? native->GetName() : "?";
}
} // namespace

// The log is created on first use, so callers do not depend on the order of static initialization.
// It lives as long as the program, and entries stay until a caller clears them.
std::vector<std::string>& WidgetLog()
{
    static std::vector<std::string> log;
    return log;
}

void IProbeHandler::OnProbe(managed::Object*)
{
    // The C++ method is not virtual, so a direct call through the interface type would land here.
    // Implementations are reached through CallVirtual, as in ProbeHandler::Execute.
    managed::RaiseMissingMethod("OnProbe");
}

RADIR_MANAGED_INTERFACE(IProbeHandler, "WidgetsTests", "IProbeHandler")
{
    builder.AddInterface<RadirEngine::UI::IEventHandler>();
    RADIR_METHOD(OnProbe).Abstract();
}

void ProbeHandler::OnProbe(managed::Object* eventData)
{
    if (nestedRoot != nullptr)
    {
        auto* root = static_cast<RadirEngine::GameObject*>(nestedRoot);
        // Cleared before dispatching, so a nested event that climbs back to this same handler does
        // not start another nested dispatch.
        nestedRoot = nullptr;
        RadirEngine::UI::EventDispatch::DispatchUpward<IProbeHandler>(root, eventData, s_Function);
    }
    // The name is noted after the nested dispatch and before raising. A nested handler B inside A
    // thus logs "B" then "A", and a handler that raises still leaves its entry.
    WidgetLog().push_back(NameOf(this));
    if (raises)
        managed::RaiseInvalidOperation("handler failed");
}

void ProbeHandler::Execute(IProbeHandler* handler, managed::Object* eventData)
{
    // Looks up the override on the handler's managed class. Calling handler->OnProbe directly
    // would raise the missing method error.
    managed::CallVirtual<&IProbeHandler::OnProbe>(handler, eventData);
}

RADIR_MANAGED_CLASS(ProbeHandler, RadirEngine::MonoBehaviour, "", "ProbeHandler")
{
    builder.AddInterface<IProbeHandler>();
    RADIR_FIELD(raises);
    RADIR_FIELD(nestedRoot);
    RADIR_STATIC_FIELD(s_Function);
    RADIR_METHOD(OnProbe);
    RADIR_METHOD(Execute);
}

void TweenHost::OnColour(RadirEngine::Color colour)
{
    std::ostringstream text;
    // Default stream formatting drops trailing zeros: a colour of (1, 0.5, 0, 1) is noted as
    // "colour:1,0.5,0,1".
    text << "colour:" << colour.r << "," << colour.g << "," << colour.b << "," << colour.a;
    WidgetLog().push_back(text.str());
}

void TweenHost::OnValue(float value)
{
    std::ostringstream text;
    text << "value:" << value;
    WidgetLog().push_back(text.str());
}

RADIR_MANAGED_CLASS(TweenHost, RadirEngine::MonoBehaviour, "", "TweenHost")
{
    RADIR_METHOD(OnColour);
    RADIR_METHOD(OnValue);
}

void PoolItem::Construct()
{
    // Serials start at 1 and s_Made keeps counting over the whole program, so a serial depends on
    // how many items were made before.
    serial = ++s_Made;
}

RADIR_MANAGED_CLASS(PoolItem, managed::Object, "WidgetsTests", "PoolItem")
{
    RADIR_FIELD(serial);
    RADIR_CONSTRUCTOR(Construct);
}

void RegisterWidgetTestImages()
{
    // The widgets come first because the classes below build on them: IProbeHandler, for one,
    // extends the library's IEventHandler.
    RegisterWidgets();
    static const managed::ImageDefinition image = managed::MakeImageDefinition<IProbeHandler, ProbeHandler, TweenHost,
        PoolItem, PressRecorder, ClickRecorder, DragRecorder, HoverRecorder, SelectRecorder, StubRaycaster,
        StepLoggingModule, ElementProbe, ClipperProbe, SizeProbe, DriverProbe, SelfDriverProbe, GroupProbe,
        StepHookDriver, IgnoreProbe, PlainGraphic, NotedText, ShiftEffect, HitGate, ControlListener, HookLoggingDropdown,
        HookLoggingScrollRect, HookLoggingSlider, HookLoggingScrollbar>(kWidgetTestImageName);
    managed::Registry::RegisterImage(image);
}

namespace
{
// The variable exists for the side effect of its initializer, which passes on a function pointer
// and the two image names.
[[maybe_unused]] const bool s_Images = []
{
    ScriptApiTests::SetProgramScriptImages(
        &RegisterWidgetTestImages, RadirEngine::UI::kWidgetsImageName, kWidgetTestImageName);
    return true;
}();
} // namespace
} // namespace WidgetsTests
