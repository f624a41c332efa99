/*
 * Declares the layout interfaces to the scripting runtime and provides the calls that reach their
 * implementations. Code holding any component goes through LayoutCalls, whose virtual calls pick
 * the method of the object's own class. The interface methods themselves serve as names for those
 * calls and for the registrations at the end; their bodies just raise. Two further interfaces add
 * no operations and exist to tell kinds of driver apart.
 */
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
// Interface operations have no body of their own: only implementations are called.
void ILayoutSizeSource::CalculateInputHorizontal()
{
    managed::RaiseMissingMethod("CalculateInputHorizontal");
}
void ILayoutSizeSource::CalculateInputVertical()
{
    managed::RaiseMissingMethod("CalculateInputVertical");
}
// No value follows the raise, so it must leave by exception; the same holds for the other
// operations that return something.
float ILayoutSizeSource::MinWidth()
{
    managed::RaiseMissingMethod("MinWidth");
}
float ILayoutSizeSource::PreferredWidth()
{
    managed::RaiseMissingMethod("PreferredWidth");
}
float ILayoutSizeSource::FlexibleWidth()
{
    managed::RaiseMissingMethod("FlexibleWidth");
}
float ILayoutSizeSource::MinHeight()
{
    managed::RaiseMissingMethod("MinHeight");
}
float ILayoutSizeSource::PreferredHeight()
{
    managed::RaiseMissingMethod("PreferredHeight");
}
float ILayoutSizeSource::FlexibleHeight()
{
    managed::RaiseMissingMethod("FlexibleHeight");
}
int32_t ILayoutSizeSource::Priority()
{
    managed::RaiseMissingMethod("Priority");
}
// These C++ methods are not virtual, so calling one directly on an interface pointer lands in its
// raising body. Callers use the LayoutCalls function of the same name instead.
bool ILayoutIgnorable::IgnoreLayout()
{
    managed::RaiseMissingMethod("IgnoreLayout");
}
void ILayoutDriver::SetLayoutHorizontal()
{
    managed::RaiseMissingMethod("SetLayoutHorizontal");
}
void ILayoutDriver::SetLayoutVertical()
{
    managed::RaiseMissingMethod("SetLayoutVertical");
}

// The object must implement the interface named in the call. Callers get theirs from a component
// search for that interface. All the functions without a result share one signature, so
// LayoutRebuildEntry can pass the step to run as a function pointer.
void LayoutCalls::CalculateInputHorizontal(managed::Object* source)
{
    managed::CallVirtual<&ILayoutSizeSource::CalculateInputHorizontal>(source);
}
void LayoutCalls::CalculateInputVertical(managed::Object* source)
{
    managed::CallVirtual<&ILayoutSizeSource::CalculateInputVertical>(source);
}
float LayoutCalls::MinWidth(managed::Object* source)
{
    return managed::CallVirtual<&ILayoutSizeSource::MinWidth>(source);
}
float LayoutCalls::PreferredWidth(managed::Object* source)
{
    return managed::CallVirtual<&ILayoutSizeSource::PreferredWidth>(source);
}
float LayoutCalls::FlexibleWidth(managed::Object* source)
{
    return managed::CallVirtual<&ILayoutSizeSource::FlexibleWidth>(source);
}
float LayoutCalls::MinHeight(managed::Object* source)
{
    return managed::CallVirtual<&ILayoutSizeSource::MinHeight>(source);
}
float LayoutCalls::PreferredHeight(managed::Object* source)
{
    return managed::CallVirtual<&ILayoutSizeSource::PreferredHeight>(source);
}
float LayoutCalls::FlexibleHeight(managed::Object* source)
{
    return managed::CallVirtual<&ILayoutSizeSource::FlexibleHeight>(source);
}
int32_t LayoutCalls::Priority(managed::Object* source)
{
    return managed::CallVirtual<&ILayoutSizeSource::Priority>(source);
}
// LayoutGroup asks this of disabled components too, so an implementation must be able to answer
// while it is switched off.
bool LayoutCalls::IgnoreLayout(managed::Object* ignorable)
{
    return managed::CallVirtual<&ILayoutIgnorable::IgnoreLayout>(ignorable);
}
// Named through the general driver interface, so one call serves group drivers and self drivers
// alike.
void LayoutCalls::SetLayoutHorizontal(managed::Object* driver)
{
    managed::CallVirtual<&ILayoutDriver::SetLayoutHorizontal>(driver);
}
void LayoutCalls::SetLayoutVertical(managed::Object* driver)
{
    managed::CallVirtual<&ILayoutDriver::SetLayoutVertical>(driver);
}

// Classes register their implementations under these same names, as LayoutElement and LayoutGroup
// do; a renamed operation has to change in both places.
RADIR_MANAGED_INTERFACE(ILayoutSizeSource, kWidgetsNamespace, "ILayoutSizeSource")
{
    RADIR_METHOD(CalculateInputHorizontal).Abstract();
    RADIR_METHOD(CalculateInputVertical).Abstract();
    RADIR_METHOD(MinWidth).Abstract();
    RADIR_METHOD(PreferredWidth).Abstract();
    RADIR_METHOD(FlexibleWidth).Abstract();
    RADIR_METHOD(MinHeight).Abstract();
    RADIR_METHOD(PreferredHeight).Abstract();
    RADIR_METHOD(FlexibleHeight).Abstract();
    RADIR_METHOD(Priority).Abstract();
}

RADIR_MANAGED_INTERFACE(ILayoutIgnorable, kWidgetsNamespace, "ILayoutIgnorable")
{
    RADIR_METHOD(IgnoreLayout).Abstract();
}

RADIR_MANAGED_INTERFACE(ILayoutDriver, kWidgetsNamespace, "ILayoutDriver")
{
    RADIR_METHOD(SetLayoutHorizontal).Abstract();
    RADIR_METHOD(SetLayoutVertical).Abstract();
}

RADIR_MANAGED_INTERFACE(ILayoutGroupDriver, kWidgetsNamespace, "ILayoutGroupDriver")
{
    // The C++ struct does not derive from ILayoutDriver; this line alone makes each group driver
    // count as a driver. Without it, driver searches would pass over layout groups.
    builder.AddInterface<ILayoutDriver>();
}

// Has no operations of its own: RunDrivers tests for this kind to decide which drivers of an
// object go first.
RADIR_MANAGED_INTERFACE(ILayoutSelfDriver, kWidgetsNamespace, "ILayoutSelfDriver")
{
    builder.AddInterface<ILayoutDriver>();
}
} // namespace RadirEngine::UI
