/*
 * Runs the shared axis layout with the stacking axis fixed to horizontal, by passing false for
 * `vertical` in each step. Axis 0 therefore shares out the width among the children, and axis 1
 * handles each child's height across the row.
 */
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void HorizontalLayoutGroup::Construct()
{
    // Children expand on both axes by default, which raises their flexible size to at least 1.
    m_ExpandChildWidth = true;
    m_ExpandChildHeight = true;
    AxisLayoutGroup::Construct();
}

void HorizontalLayoutGroup::CalculateInputHorizontal()
{
    // Collected only here, so this step must precede the other three.
    CollectChildren();
    ComputeAxisTotals(0, false);
}

void HorizontalLayoutGroup::CalculateInputVertical()
{
    ComputeAxisTotals(1, false);
}

void HorizontalLayoutGroup::SetLayoutHorizontal()
{
    PlaceChildrenOnAxis(0, false);
}

void HorizontalLayoutGroup::SetLayoutVertical()
{
    PlaceChildrenOnAxis(1, false);
}

RADIR_MANAGED_CLASS(HorizontalLayoutGroup, AxisLayoutGroup, kWidgetsNamespace, "HorizontalLayoutGroup")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Layout/Horizontal Layout Group">);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(CalculateInputHorizontal).Override();
    RADIR_METHOD(CalculateInputVertical).Override();
    RADIR_METHOD(SetLayoutHorizontal).Override();
    RADIR_METHOD(SetLayoutVertical).Override();
}
} // namespace RadirEngine::UI
