#pragma once

#include "ScriptApi/Widgets/Layout/AxisLayoutGroup.h"

namespace RadirEngine::UI
{
// Lines its children up from left to right.
struct HorizontalLayoutGroup : AxisLayoutGroup
{
    void Construct();

    void CalculateInputHorizontal();
    void CalculateInputVertical();
    void SetLayoutHorizontal();
    void SetLayoutVertical();
};
RADIR_MANAGED_TYPE(HorizontalLayoutGroup);
} // namespace RadirEngine::UI
