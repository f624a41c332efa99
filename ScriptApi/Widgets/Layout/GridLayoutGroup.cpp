/*
 * Reports the size a grid of equal cells needs, then sizes and positions the children in it. The
 * work runs in four steps that build on each other: horizontal input, which collects the children,
 * vertical input, horizontal layout and vertical layout. With a free count, the vertical steps
 * derive the cell counts from the rect's own size, so its width must be settled before they run.
 * Setters only store a value and mark the layout dirty.
 */
#include "ScriptApi/Widgets/Layout/GridLayoutGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace RadirEngine::UI
{
namespace
{
int32_t ClampCount(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

// ceil(n / k - 0.001): exact multiples do not round up through float error.
int32_t LinesFor(int32_t children, int32_t perLine)
{
    return int32_t(std::ceil(float(children) / float(perLine) - 0.001f));
}

float NotNaN(float value)
{
    // Only NaN is replaced; infinities and negative values pass through.
    return std::isnan(value) ? 0.0f : value;
}
} // namespace

void GridLayoutGroup::Construct()
{
    m_CellSize = {100.0f, 100.0f};
    m_CellSpacing = {0.0f, 0.0f};
    // Has no effect until the count rule fixes columns or rows, as the free rule never reads it.
    m_RuleCount = 2;
    LayoutGroup::Construct();
}

void GridLayoutGroup::SetOriginCorner(int32_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_OriginCorner, value))
        MarkDirty();
}
void GridLayoutGroup::SetFillAxis(int32_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_FillAxis, value))
        MarkDirty();
}
void GridLayoutGroup::SetCellSize(Vector2 value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_CellSize, value))
        MarkDirty();
}
void GridLayoutGroup::SetCellSpacing(Vector2 value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_CellSpacing, value))
        MarkDirty();
}
void GridLayoutGroup::SetCountRule(int32_t value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_CountRule, value))
        MarkDirty();
}
void GridLayoutGroup::SetRuleCount(int32_t value)
{
    // Raised to 1 before the comparison, so passing 0 while 1 is stored is no change and marks
    // nothing dirty.
    if (PropertyChangeHelper::StoreValueIfChanged(m_RuleCount, std::max(1, value)))
        MarkDirty();
}

Vector2 GridLayoutGroup::SafeCellSize()
{
    // The stored field keeps its NaN, which GetCellSize still returns; the layout steps read the
    // size through here.
    return {NotNaN(m_CellSize.x), NotNaN(m_CellSize.y)};
}
Vector2 GridLayoutGroup::SafeSpacing()
{
    return {NotNaN(m_CellSpacing.x), NotNaN(m_CellSpacing.y)};
}

int32_t GridLayoutGroup::CellsThatFit(float length, float cell, float spacing, int32_t whenEmpty)
{
    if (cell + spacing <= 0.0f)
        return whenEmpty;
    // One spacing is added to the length because the last cell needs no gap after it. For length
    // 320, cell 100 and spacing 10 this is 330.001 / 110, so 3 cells fit; the 0.001 keeps an exact
    // fit from dropping to 2 through float error.
    const float fit = std::floor((length + spacing + 0.001f) / (cell + spacing));
    // A huge or NaN quotient stays within the count's range.
    if (!(fit < float(INT_MAX)))
        return fit > 0.0f ? INT_MAX : 1;
    return std::max(1, int32_t(fit));
}

void GridLayoutGroup::CalculateInputHorizontal()
{
    // The later steps read m_RectChildren without collecting again, so this step has to come
    // before them.
    CollectChildren();
    const int32_t n = m_RectChildren->get_Count();
    int32_t minColumns;
    int32_t preferredColumns;
    if (m_CountRule == FixedColumnCount)
        minColumns = preferredColumns = RuleCount();
    else if (m_CountRule == FixedRowCount)
        minColumns = preferredColumns = LinesFor(n, RuleCount());
    else
    {
        // A free grid can shrink to one column and prefers a roughly square shape: 7 children give
        // ceil(2.65) = 3 columns.
        minColumns = 1;
        preferredColumns = int32_t(std::ceil(std::sqrt(float(n))));
    }
    const Vector2 cell = SafeCellSize();
    const Vector2 spacing = SafeSpacing();
    // Each column counts with a gap and the surplus last gap is taken off: 3 columns of 100 with
    // spacing 10 need 3 * 110 - 10 = 320 plus padding.
    const float padding = PaddingAlong(0);
    SetLayoutTotals(padding + (cell.x + spacing.x) * float(minColumns) - spacing.x,
        padding + (cell.x + spacing.x) * float(preferredColumns) - spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateInputVertical()
{
    const int32_t n = m_RectChildren->get_Count();
    const Vector2 cell = SafeCellSize();
    const Vector2 spacing = SafeSpacing();
    int32_t rows;
    if (m_CountRule == FixedColumnCount)
        rows = LinesFor(n, RuleCount());
    else if (m_CountRule == FixedRowCount)
        rows = RuleCount();
    else
    {
        // A cell and gap of no width would divide by zero or less: one column then.
        const int32_t columns = CellsThatFit(OwnSize(0) - PaddingAlong(0), cell.x, spacing.x, 1);
        // A partly filled last row counts in full: 7 children in 3 columns need ceil(2.33) = 3
        // rows. The resulting height serves as both min and preferred size.
        rows = int32_t(std::ceil(float(n) / float(columns)));
    }
    const float height = PaddingAlong(1) + (cell.y + spacing.y) * float(rows) - spacing.y;
    SetLayoutTotals(height, height, -1.0f, 1);
}

void GridLayoutGroup::PlaceCells(int32_t axis)
{
    const int32_t n = m_RectChildren->get_Count();
    const Vector2 cell = SafeCellSize();
    const Vector2 spacing = SafeSpacing();
    if (axis == 0)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            RectTransform* child = m_RectChildren->get_Item(i);
            m_Tracker.Add(this, child, kDrivenChildProperties);
            // Both anchors sit on the parent's upper left corner, so the child does not stretch
            // with the parent and sizeDelta alone gives its size.
            child->set_anchorMin({0.0f, 1.0f});
            child->set_anchorMax({0.0f, 1.0f});
            child->set_sizeDelta(cell);
        }
        return;
    }
    // Without children a fixed row count would give 0 columns, and filling by rows would then
    // divide by a perLine of 0.
    if (n == 0)
        return;

    int32_t cellsX;
    int32_t cellsY;
    if (m_CountRule == FixedColumnCount)
    {
        cellsX = RuleCount();
        cellsY = LinesFor(n, cellsX);
    }
    else if (m_CountRule == FixedRowCount)
    {
        cellsY = RuleCount();
        cellsX = LinesFor(n, cellsY);
    }
    else
    {
        // INT_MAX means no limit: cells that take no room all go on one line, and the clamps below
        // bring the used count down to the number of children.
        cellsX = CellsThatFit(OwnSize(0) - PaddingAlong(0), cell.x, spacing.x, INT_MAX);
        cellsY = CellsThatFit(OwnSize(1) - PaddingAlong(1), cell.y, spacing.y, INT_MAX);
    }
    // The corner packs two flags: the remainder picks right over left, the quotient lower over
    // upper. Corner 3 gives 1 and 1, the lower right.
    const int32_t cornerX = m_OriginCorner % 2;
    const int32_t cornerY = m_OriginCorner / 2;
    int32_t perLine;
    int32_t usedX;
    int32_t usedY;
    if (m_FillAxis == FillRows)
    {
        perLine = cellsX;
        // Counts the cells really occupied, so that alignment moves the filled block and not the
        // room available. With space for 5 columns but only 3 children, usedX is 3 and usedY is 1.
        usedX = ClampCount(cellsX, 1, n);
        usedY = ClampCount(cellsY, 1, int32_t(std::ceil(float(n) / float(perLine))));
    }
    else
    {
        perLine = cellsY;
        usedY = ClampCount(cellsY, 1, n);
        usedX = ClampCount(cellsX, 1, int32_t(std::ceil(float(n) / float(perLine))));
    }
    const float requiredX = float(usedX) * cell.x + float(usedX - 1) * spacing.x;
    const float requiredY = float(usedY) * cell.y + float(usedY - 1) * spacing.y;
    const float startX = GetStartOffset(0, requiredX);
    const float startY = GetStartOffset(1, requiredY);
    for (int32_t i = 0; i < n; ++i)
    {
        // With 3 cells per line filled by rows, child 5 lands in column 2, row 1.
        int32_t column = m_FillAxis == FillRows ? i % perLine : i / perLine;
        int32_t row = m_FillAxis == FillRows ? i / perLine : i % perLine;
        // Mirrored within the used columns: from the right corner with 3 used, column 2 becomes 0.
        if (cornerX == 1)
            column = usedX - 1 - column;
        if (cornerY == 1)
            row = usedY - 1 - row;
        RectTransform* child = m_RectChildren->get_Item(i);
        PlaceChild(child, 0, startX + (cell.x + spacing.x) * float(column), cell.x);
        PlaceChild(child, 1, startY + (cell.y + spacing.y) * float(row), cell.y);
    }
}

RADIR_MANAGED_CLASS(GridLayoutGroup, LayoutGroup, kWidgetsNamespace, "GridLayoutGroup")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"Layout/Grid Layout Group">);
    RADIR_FIELD(m_OriginCorner).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_FillAxis).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_CellSize).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_CellSpacing).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_CountRule).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_RuleCount).Family().Attribute<SerializeField>();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetOriginCorner);
    RADIR_METHOD(SetOriginCorner);
    RADIR_METHOD(GetFillAxis);
    RADIR_METHOD(SetFillAxis);
    RADIR_METHOD(GetCellSize);
    RADIR_METHOD(SetCellSize);
    RADIR_METHOD(GetCellSpacing);
    RADIR_METHOD(SetCellSpacing);
    RADIR_METHOD(GetCountRule);
    RADIR_METHOD(SetCountRule);
    RADIR_METHOD(GetRuleCount);
    RADIR_METHOD(SetRuleCount);
    RADIR_METHOD(CalculateInputHorizontal).Override();
    RADIR_METHOD(CalculateInputVertical).Override();
    RADIR_METHOD(SetLayoutHorizontal).Override();
    RADIR_METHOD(SetLayoutVertical).Override();
    // Not an override like the four steps above; the two layout steps call it with their axis.
    RADIR_METHOD(PlaceCells);
}
} // namespace RadirEngine::UI
