/*
 * Gives the widget tests script components that write their callbacks to one shared log and can
 * disturb a rebuild on request, by queueing more work, unregistering or raising in the middle of
 * it. A test sets the fields, runs the queue or a layout rebuild, and compares the log. The class
 * blocks declare the interfaces, fields and methods of each probe to the scripting runtime, and it
 * is through those interfaces that layout and rebuild code reaches them.
 */
#include "ScriptApi/Widgets/Tests/LayoutTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/Object.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Rebuild/ClipperSet.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <string>

namespace WidgetsTests
{
using RadirEngine::UI::CanvasElement;
using RadirEngine::UI::CanvasRebuildQueue;
using RadirEngine::UI::CanvasUpdateStage;

namespace
{
// Adds one entry of the form "A1:calcH". A script whose native object is gone is logged under "?",
// so a late callback still leaves a trace and does not read a null pointer.
void Note(RadirEngine::MonoBehaviour* self, const std::string& what)
{
    const ::Object* native = ScriptingObjectGetCachedPtr(self);
    WidgetLog().push_back(std::string(native != nullptr ? native->GetName() : "?") + ":" + what);
}
} // namespace

void ElementProbe::Construct()
{
    // -1 equals no stage, while 0 is one, so a field left at 0 would make the probe raise without
    // being asked.
    raiseAtStage = -1;
    MonoBehaviour::Construct();
}

// The stage is logged before anything else, so a stage that raises is still seen. The raise comes
// last, after any queueing or unregistering has been done.
void ElementProbe::Rebuild(CanvasUpdateStage stage)
{
    Note(this, std::to_string(int32_t(stage)));
    if (stage == CanvasUpdateStage::Prelayout && queueDuringLayout != nullptr)
        CanvasRebuildQueue::RegisterForLayoutRebuild(static_cast<ElementProbe*>(queueDuringLayout)->AsElement());
    // Logs the queue's answer, so a test can tell whether a registration made during the graphic
    // pass was accepted.
    if (stage == CanvasUpdateStage::PreRender && queueGraphicDuringGraphic)
        Note(this, CanvasRebuildQueue::RegisterForGraphicRebuild(AsElement()) ? "requeued" : "refused");
    if (stage == CanvasUpdateStage::PreRender && unregisterDuringGraphic)
        CanvasRebuildQueue::Unregister(AsElement());
    if (int32_t(stage) == raiseAtStage)
        managed::RaiseInvalidOperation("rebuild failed");
}

void ElementProbe::LayoutComplete()
{
    Note(this, "layoutComplete");
}

void ElementProbe::GraphicUpdateComplete()
{
    Note(this, "graphicComplete");
}

// A clipper is a plain managed object with no native name to look up, so it carries its own. The
// name must be set before clipping runs, as it is read unchecked.
void ClipperProbe::PerformClipping()
{
    WidgetLog().push_back("clip:" + name->ToUTF8());
    if (queueGraphic != nullptr)
        CanvasRebuildQueue::RegisterForGraphicRebuild(static_cast<ElementProbe*>(queueGraphic)->AsElement());
}

void SizeProbe::Construct()
{
    // Negative means unset to the size queries, so a new probe supplies nothing until a test sets
    // a field.
    minWidth = preferredWidth = flexibleWidth = -1.0f;
    minHeight = preferredHeight = flexibleHeight = -1.0f;
    MonoBehaviour::Construct();
}

void SizeProbe::CalculateInputHorizontal()
{
    Note(this, "calcH");
}
void SizeProbe::CalculateInputVertical()
{
    Note(this, "calcV");
}
void DriverProbe::SetLayoutHorizontal()
{
    Note(this, "setH");
}
void DriverProbe::SetLayoutVertical()
{
    Note(this, "setV");
}
// Logged as selfH, not setH, so the order can be read when both kinds of driver sit on one object.
void SelfDriverProbe::SetLayoutHorizontal()
{
    Note(this, "selfH");
}
void SelfDriverProbe::SetLayoutVertical()
{
    Note(this, "selfV");
}
// Both steps are empty because a mark only needs to find a group driver here. The probe leaves
// nothing in the log and moves no child.
void GroupProbe::SetLayoutHorizontal() { }
void GroupProbe::SetLayoutVertical() { }

RADIR_MANAGED_CLASS(ElementProbe, RadirEngine::MonoBehaviour, "", "ElementProbe")
{
    builder.AddInterface<CanvasElement>();
    RADIR_FIELD(queueDuringLayout);
    RADIR_FIELD(queueGraphicDuringGraphic);
    RADIR_FIELD(unregisterDuringGraphic);
    RADIR_FIELD(raiseAtStage);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Rebuild);
    RADIR_METHOD(GetTransform);
    RADIR_METHOD(LayoutComplete);
    RADIR_METHOD(GraphicUpdateComplete);
    RADIR_METHOD(IsDestroyed);
}

RADIR_MANAGED_CLASS(ClipperProbe, managed::Object, "", "ClipperProbe")
{
    builder.AddInterface<RadirEngine::UI::Clipper>();
    RADIR_FIELD(name);
    RADIR_FIELD(queueGraphic);
    RADIR_METHOD(PerformClipping);
}

// Has the shape a selector delegate needs: static, with one source as its parameter. It reads
// through the interface call, so it is not tied to SizeProbe.
float SizeProbe::ReadPreferredHeight(RadirEngine::UI::ILayoutSizeSource* source)
{
    return RadirEngine::UI::LayoutCalls::PreferredHeight(source);
}

RADIR_MANAGED_CLASS(SizeProbe, RadirEngine::MonoBehaviour, "", "SizeProbe")
{
    // Registered because tests look the method up by name to build a delegate from it.
    RADIR_METHOD(ReadPreferredHeight);
    builder.AddInterface<RadirEngine::UI::ILayoutSizeSource>();
    RADIR_FIELD(minWidth);
    RADIR_FIELD(preferredWidth);
    RADIR_FIELD(flexibleWidth);
    RADIR_FIELD(minHeight);
    RADIR_FIELD(preferredHeight);
    RADIR_FIELD(flexibleHeight);
    // Construct leaves this alone, so probes tie on priority unless a test sets it, and the larger
    // value then decides.
    RADIR_FIELD(priority);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(CalculateInputHorizontal);
    RADIR_METHOD(CalculateInputVertical);
    RADIR_METHOD(MinWidth);
    RADIR_METHOD(PreferredWidth);
    RADIR_METHOD(FlexibleWidth);
    RADIR_METHOD(MinHeight);
    RADIR_METHOD(PreferredHeight);
    RADIR_METHOD(FlexibleHeight);
    RADIR_METHOD(Priority);
}

RADIR_MANAGED_CLASS(DriverProbe, RadirEngine::MonoBehaviour, "", "DriverProbe")
{
    builder.AddInterface<RadirEngine::UI::ILayoutDriver>();
    RADIR_METHOD(SetLayoutHorizontal);
    RADIR_METHOD(SetLayoutVertical);
}

// Has the same two methods as DriverProbe. Only the interface differs, and that is what makes the
// layout run it before the plain drivers of its rect.
RADIR_MANAGED_CLASS(SelfDriverProbe, RadirEngine::MonoBehaviour, "", "SelfDriverProbe")
{
    builder.AddInterface<RadirEngine::UI::ILayoutSelfDriver>();
    RADIR_METHOD(SetLayoutHorizontal);
    RADIR_METHOD(SetLayoutVertical);
}

RADIR_MANAGED_CLASS(GroupProbe, RadirEngine::MonoBehaviour, "", "GroupProbe")
{
    builder.AddInterface<RadirEngine::UI::ILayoutGroupDriver>();
    RADIR_METHOD(SetLayoutHorizontal);
    RADIR_METHOD(SetLayoutVertical);
}

// An ordinary driver to the layout, so its horizontal step falls after the horizontal sizes are
// calculated and before the vertical ones are asked.
RADIR_MANAGED_CLASS(StepHookDriver, RadirEngine::MonoBehaviour, "", "StepHookDriver")
{
    builder.AddInterface<RadirEngine::UI::ILayoutDriver>();
    RADIR_METHOD(SetLayoutHorizontal);
    RADIR_METHOD(SetLayoutVertical);
}

RADIR_MANAGED_CLASS(IgnoreProbe, RadirEngine::MonoBehaviour, "", "IgnoreProbe")
{
    builder.AddInterface<RadirEngine::UI::ILayoutIgnorable>();
    RADIR_FIELD(ignore);
    RADIR_METHOD(IgnoreLayout);
}
} // namespace WidgetsTests
