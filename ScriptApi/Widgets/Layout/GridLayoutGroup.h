#pragma once

#include "ScriptApi/Widgets/Layout/LayoutGroup.h"

namespace RadirEngine::UI
{
// Arranges its children in equal cells: the horizontal step sizes every child to the cell, the
// vertical step puts each in its cell. The count rule fits as many cells as the rect allows
// (free), or fixes the columns or the rows; filling starts at the origin corner and runs along
// the fill axis first.
struct GridLayoutGroup : LayoutGroup
{
    // Origin corners: upper left 0, upper right 1, lower left 2, lower right 3.
    enum FillAxis : int32_t
    {
        FillRows = 0,
        FillColumns = 1,
    };
    enum CountRule : int32_t
    {
        FreeCount = 0,
        FixedColumnCount = 1,
        FixedRowCount = 2,
    };

    int32_t m_OriginCorner;
    int32_t m_FillAxis;
    Vector2 m_CellSize;
    Vector2 m_CellSpacing;
    int32_t m_CountRule;
    int32_t m_RuleCount;

    void Construct();

    int32_t GetOriginCorner() { return m_OriginCorner; }
    void SetOriginCorner(int32_t value);
    int32_t GetFillAxis() { return m_FillAxis; }
    void SetFillAxis(int32_t value);
    Vector2 GetCellSize() { return m_CellSize; }
    void SetCellSize(Vector2 value);
    Vector2 GetCellSpacing() { return m_CellSpacing; }
    void SetCellSpacing(Vector2 value);
    int32_t GetCountRule() { return m_CountRule; }
    void SetCountRule(int32_t value);
    int32_t GetRuleCount() { return m_RuleCount; }
    // Stores at least 1.
    void SetRuleCount(int32_t value);

    void CalculateInputHorizontal();
    void CalculateInputVertical();
    void SetLayoutHorizontal() { PlaceCells(0); }
    void SetLayoutVertical() { PlaceCells(1); }
    // Axis 0 sizes every child to the cell; axis 1 positions them.
    void PlaceCells(int32_t axis);

private:
    // The rule count, at least 1 also when stored data holds less.
    int32_t RuleCount() { return m_RuleCount < 1 ? 1 : m_RuleCount; }
    // The cell size and spacing with NaN read as 0, so that no position becomes NaN.
    Vector2 SafeCellSize();
    Vector2 SafeSpacing();
    // The cells that fit along an axis of the given free length; 1 when a cell and its gap
    // take no room.
    static int32_t CellsThatFit(float length, float cell, float spacing, int32_t whenEmpty);
};
RADIR_MANAGED_TYPE(GridLayoutGroup);
} // namespace RadirEngine::UI
