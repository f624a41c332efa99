#pragma once

#include "ScriptApi/Widgets/Layout/AxisLayoutGroup.h"

namespace RadirEngine::UI
{
// Stacks its children from top to bottom.
struct VerticalLayout : AxisLayoutGroup
{
    void Construct();

    void CalculateInputHorizontal();
    void CalculateInputVertical();
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};
RADIR_MANAGED_TYPE(VerticalLayout);
} // namespace RadirEngine::UI
