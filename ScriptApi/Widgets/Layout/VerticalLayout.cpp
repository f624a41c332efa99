/*
 * Stacks children vertically by passing each layout step to the shared axis group code with the
 * axis and a vertical flag; it holds no state of its own.
 */
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void VerticalLayout::Construct()
{
    AxisLayoutGroup::Construct();
}

void VerticalLayout::CalculateInputHorizontal()
{
    // Children are collected in this step alone, so the vertical calculation relies on the
    // horizontal one having run first.
    CollectChildren();
    ComputeAxisTotals(0, true);
}

void VerticalLayout::CalculateInputVertical()
{
    ComputeAxisTotals(1, true);
}

void VerticalLayout::SetLayoutHorizontal()
{
    // Axis 0 runs across the stack and axis 1 along it; the flag stays true for both.
    PlaceChildrenOnAxis(0, true);
}

void VerticalLayout::SetLayoutVertical()
{
    PlaceChildrenOnAxis(1, true);
}

RADIR_MANAGED_CLASS(VerticalLayout, AxisLayoutGroup, kWidgetsNamespace, "VerticalLayout")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Layout/Vertical Layout Group", 151>);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(CalculateInputHorizontal).Override();
    RADIR_METHOD(CalculateInputVertical).Override();
    RADIR_METHOD(SetLayoutHorizontal).Override();
    RADIR_METHOD(SetLayoutVertical).Override();
}
} // namespace RadirEngine::UI
