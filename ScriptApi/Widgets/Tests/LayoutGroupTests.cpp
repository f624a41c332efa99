/*
 * Checks how the horizontal, vertical and grid groups turn their children's sizes, spacing and
 * padding into reported sizes and placed rects. Each test builds a small tree, sets the group up
 * and, except for the empty group, runs Update() before it reads the outcome. Expected values are
 * insets from the left or top edge paired with sizes, or column and row pairs for grids. Several
 * tests go on changing one group, so later figures depend on the settings left by earlier steps.
 */
#include "ScriptApi/Widgets/Layout/GridLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/LayoutElement.h"
#include "ScriptApi/Widgets/Layout/VerticalLayout.h"

#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using RadirEngine::UI::GridLayoutGroup;
using RadirEngine::UI::HorizontalLayoutGroup;
using RadirEngine::UI::LayoutElement;
using RadirEngine::UI::VerticalLayout;

class LayoutGroups : public WidgetsTests::LayoutTest
{
protected:
    // A child whose element reports min, preferred and flexible sizes on both axes.
    Radir::GameObject& Child(Radir::GameObject& parent, float minWidth, float preferredWidth, float flexibleWidth,
        float minHeight = 20.0f, float preferredHeight = 30.0f, float flexibleHeight = 0.0f)
    {
        Radir::GameObject& child = NewRect("Child", &parent);
        auto* element = Add<LayoutElement>(child);
        element->set_minWidth(minWidth);
        element->set_preferredWidth(preferredWidth);
        element->set_flexibleWidth(flexibleWidth);
        element->set_minHeight(minHeight);
        element->set_preferredHeight(preferredHeight);
        element->set_flexibleHeight(flexibleHeight);
        return child;
    }
    // Builds identical children with min 10, preferred 50 and no flexible width, plus the default
    // heights of 20, 30 and 0. The expected figures in the horizontal test rest on these numbers.
    std::vector<Radir::GameObject*> Children(Radir::GameObject& parent, int count)
    {
        std::vector<Radir::GameObject*> children;
        for (int i = 0; i < count; ++i)
            children.push_back(&Child(parent, 10.0f, 50.0f, 0.0f));
        return children;
    }
    // Each expected pair is (inset, size) along the axis, 0 for x and 1 for y. The 0.01 tolerance
    // lets thirds be written as 63.33. A count mismatch ends this helper before the loop can index
    // past the shorter list, but the calling test carries on.
    static void ExpectPlaced(const std::vector<Radir::GameObject*>& children, int axis,
        const std::vector<std::pair<float, float>>& expected, const char* what)
    {
        ASSERT_EQ(children.size(), expected.size());
        for (size_t i = 0; i < children.size(); ++i)
        {
            EXPECT_NEAR(Inset(*children[i], axis), expected[i].first, 0.01f) << what << " child " << i;
            EXPECT_NEAR(Size(*children[i], axis), expected[i].second, 0.01f) << what << " child " << i;
        }
    }
};

TEST_F(LayoutGroups, AHorizontalGroupSharesItsWidthByMinPreferredAndFlexibleSizes)
{
    Radir::GameObject& group = NewRect("Group", nullptr, 200.0f, 80.0f);
    auto* layout = Add<HorizontalLayoutGroup>(group);
    layout->SetSpacing(5.0f);
    const std::vector<Radir::GameObject*> children = Children(group, 3);
    Update();
    // Three children and two gaps: 3 * 10 + 2 * 5 = 40 at least and 3 * 50 + 10 = 160 preferred.
    // The children report no flexible width, so the total of 3 comes from the expand setting
    // counting each as 1.
    EXPECT_FLOAT_EQ(layout->MinWidth(), 40.0f);
    EXPECT_FLOAT_EQ(layout->PreferredWidth(), 160.0f);
    EXPECT_FLOAT_EQ(layout->FlexibleWidth(), 3.0f);
    // The 40 left over from 200 - 160 is split three ways, so each child gets 50 + 13.33. The next
    // one starts 5 further on, at 63.33 + 5 = 68.33.
    ExpectPlaced(children, 0, {{0.0f, 63.33f}, {68.33f, 63.33f}, {136.67f, 63.33f}}, "expanding");
    ExpectPlaced(children, 1, {{0.0f, 80.0f}, {0.0f, 80.0f}, {0.0f, 80.0f}}, "expanding across");

    // With expansion off nothing claims the surplus, so the children keep their preferred sizes
    // and the alignment decides where the block of 160 sits.
    layout->SetExpandChildWidth(false);
    layout->SetExpandChildHeight(false);
    Update();
    EXPECT_FLOAT_EQ(layout->FlexibleWidth(), 0.0f);
    ExpectPlaced(children, 0, {{0.0f, 50.0f}, {55.0f, 50.0f}, {110.0f, 50.0f}}, "preferred block");
    ExpectPlaced(children, 1, {{0.0f, 30.0f}, {0.0f, 30.0f}, {0.0f, 30.0f}}, "upper");
    // Alignment 4 halves the free room on both axes: (200 - 160) / 2 = 20 across for the block and
    // (80 - 30) / 2 = 25 down for each child.
    layout->SetChildAlignment(4);
    Update();
    ExpectPlaced(children, 0, {{20.0f, 50.0f}, {75.0f, 50.0f}, {130.0f, 50.0f}}, "centred block");
    ExpectPlaced(children, 1, {{25.0f, 30.0f}, {25.0f, 30.0f}, {25.0f, 30.0f}}, "middle");
    // Alignment 6 puts all the free height above the child: 80 - 30 = 50.
    layout->SetChildAlignment(6);
    Update();
    ExpectPlaced(children, 1, {{50.0f, 30.0f}, {50.0f, 30.0f}, {50.0f, 30.0f}}, "lower");

    layout->SetChildAlignment(0);
    // A width of 100 lies halfway from the min total of 40 to the preferred 160, so each child
    // gets half of its own range: 10 + 0.5 * (50 - 10) = 30.
    RectOf(group)->set_sizeDelta({100.0f, 80.0f});
    Update();
    ExpectPlaced(children, 0, {{0.0f, 30.0f}, {35.0f, 30.0f}, {70.0f, 30.0f}}, "between min and preferred");
    // At 30 wide the group is under its min total of 40. Children do not shrink past 10, so the
    // third starts at 30, right at the group's far edge, and overflows.
    RectOf(group)->set_sizeDelta({30.0f, 80.0f});
    Update();
    ExpectPlaced(children, 0, {{0.0f, 10.0f}, {15.0f, 10.0f}, {30.0f, 10.0f}}, "below the min total");
}

TEST_F(LayoutGroups, AnEmptyGroupReportsItsPaddingOnly)
{
    Radir::GameObject& group = NewRect("Group", nullptr, 200.0f, 80.0f);
    auto* layout = Add<HorizontalLayoutGroup>(group);
    layout->GetPadding()->set_left(3);
    layout->GetPadding()->set_right(4);
    layout->SetSpacing(5.0f);
    // Called directly, so the figures come from the input pass alone. With no children there are
    // no gaps, and the spacing of 5 must not shift the padding sum of 3 + 4 = 7.
    layout->CalculateInputHorizontal();
    EXPECT_EQ(layout->MinWidth(), 7.0f);
    EXPECT_EQ(layout->PreferredWidth(), 7.0f);
    EXPECT_EQ(layout->FlexibleWidth(), 0.0f);
}

TEST_F(LayoutGroups, AVerticalGroupStacksTopDownAndPrefersTheSumWithSpacing)
{
    Radir::GameObject& group = NewRect("Group", nullptr, 100.0f, 300.0f);
    auto* layout = Add<VerticalLayout>(group);
    layout->SetSpacing(5.0f);
    // Turned off for height only. The children keep their preferred heights when stacked, while
    // their widths still expand to fill the group.
    layout->SetExpandChildHeight(false);
    layout->GetPadding()->set_top(4);
    layout->GetPadding()->set_bottom(6);
    layout->GetPadding()->set_left(1);
    layout->GetPadding()->set_right(2);
    std::vector<Radir::GameObject*> children;
    children.push_back(&Child(group, 5.0f, 40.0f, 0.0f, 10.0f, 10.0f, 0.0f));
    children.push_back(&Child(group, 5.0f, 70.0f, 0.0f, 20.0f, 20.0f, 0.0f));
    children.push_back(&Child(group, 5.0f, 60.0f, 0.0f, 30.0f, 30.0f, 0.0f));
    Update();
    EXPECT_FLOAT_EQ(layout->PreferredHeight(), 80.0f) << "10 + 20 + 30, two gaps of 5, padding 10";
    EXPECT_FLOAT_EQ(layout->PreferredWidth(), 73.0f) << "the widest child and the padding";
    // The stack starts at the top padding, and each child follows the one before it by height plus
    // spacing: 4, then 4 + 10 + 5 = 19, then 19 + 20 + 5 = 44.
    ExpectPlaced(children, 1, {{4.0f, 10.0f}, {19.0f, 20.0f}, {44.0f, 30.0f}}, "stacked");
    // Width inside the padding is 100 - 1 - 2 = 97, given to every child whatever it prefers.
    ExpectPlaced(children, 0, {{1.0f, 97.0f}, {1.0f, 97.0f}, {1.0f, 97.0f}}, "across, expanding");
}

TEST_F(LayoutGroups, ABadInputLaysOutWithoutNaNPositions)
{
    const float nan = std::nanf("");
    Radir::GameObject& group = NewRect("Group", nullptr, 200.0f, 80.0f);
    auto* layout = Add<HorizontalLayoutGroup>(group);
    layout->SetSpacing(nan);
    layout->GetPadding()->set_left(-30);
    layout->GetPadding()->set_bottom(-10);
    std::vector<Radir::GameObject*> children;
    // NaN and negative values are mixed on both axes, next to an ordinary sibling, because one NaN
    // in a running total would spread to every child placed after it.
    children.push_back(&Child(group, nan, -50.0f, nan, -1.0f, nan, -3.0f));
    children.push_back(&Child(group, 10.0f, 50.0f, 0.0f));
    Update();

    Radir::GameObject& grid = NewRect("Grid", nullptr, 250.0f, 300.0f);
    auto* cells = Add<GridLayoutGroup>(grid);
    cells->SetCellSize({nan, 50.0f});
    cells->SetCellSpacing({-10.0f, nan});
    // The grid's cells join the same list, so the loop below covers both groups. It asks only that
    // no inset or size is NaN and fixes no particular layout.
    children.push_back(&NewRect("Cell", &grid));
    children.push_back(&NewRect("Cell", &grid));
    Update();
    for (Radir::GameObject* child : children)
    {
        for (int axis = 0; axis < 2; ++axis)
        {
            EXPECT_FALSE(std::isnan(Inset(*child, axis))) << "axis " << axis;
            EXPECT_FALSE(std::isnan(Size(*child, axis))) << "axis " << axis;
        }
    }
}

class GridLayout : public LayoutGroups
{
protected:
    // (column, row) of every child from its placed position.
    static std::vector<std::pair<int, int>> Cells(const std::vector<Radir::GameObject*>& children, float pitch = 100.0f)
    {
        std::vector<std::pair<int, int>> cells;
        for (Radir::GameObject* child : children)
            cells.emplace_back(int(std::lround(Inset(*child, 0) / pitch)), int(std::lround(Inset(*child, 1) / pitch)));
        return cells;
    }
    // The overload that creates children. They start at 7 by 7, so a size of 100 read later can
    // only have come from the grid.
    std::vector<Radir::GameObject*> Cells(Radir::GameObject& parent, int count)
    {
        std::vector<Radir::GameObject*> children;
        for (int i = 0; i < count; ++i)
            children.push_back(&NewRect("Cell", &parent, 7.0f, 7.0f));
        return children;
    }
    using Layout = std::vector<std::pair<int, int>>;
};

TEST_F(GridLayout, TheFreeRuleFitsTheColumnsTheRectAllows)
{
    Radir::GameObject& group = NewRect("Grid", nullptr, 250.0f, 400.0f);
    auto* grid = Add<GridLayoutGroup>(group);
    const std::vector<Radir::GameObject*> children = Cells(group, 5);
    Update();
    // Two whole cells of 100 fit in 250, so the five children fill rows of two and the last one
    // sits alone in the third row.
    EXPECT_EQ(Cells(children), (Layout {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}));
    EXPECT_FLOAT_EQ(Size(*children[0], 0), 100.0f);
    EXPECT_FLOAT_EQ(Size(*children[0], 1), 100.0f);
    // The preferred width counts three columns even though the rect holds two, and the min width
    // counts one. The preferred height follows the real width: three rows at two columns.
    EXPECT_FLOAT_EQ(grid->PreferredWidth(), 300.0f);
    EXPECT_FLOAT_EQ(grid->MinWidth(), 100.0f);
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 300.0f);
    EXPECT_FLOAT_EQ(grid->FlexibleWidth(), -1.0f);

    grid->SetOriginCorner(3);
    Update();
    // Corner 3 starts from the far end of both axes. The first child lands in the last column and
    // row of the occupied 2 by 3 block, not at the bottom of the 400-high rect.
    EXPECT_EQ(Cells(children)[0], std::make_pair(1, 2));
    grid->SetOriginCorner(0);
    // Filling down first takes its limit from the height: 400 holds four rows, so the fifth child
    // opens a second column.
    grid->SetFillAxis(1);
    Update();
    EXPECT_EQ(Cells(children), (Layout {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}));

    grid->SetFillAxis(0);
    // An exact fit is the boundary case: 300 / 100 must count as three columns, and a rounding
    // error must not drop it to two.
    RectOf(group)->set_sizeDelta({300.0f, 400.0f});
    Update();
    EXPECT_EQ(Cells(children), (Layout {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}})) << "exactly three columns";
}

TEST_F(GridLayout, FixedCountsRoundUpOnlyPastAWholeLine)
{
    Radir::GameObject& group = NewRect("Grid", nullptr, 250.0f, 400.0f);
    auto* grid = Add<GridLayoutGroup>(group);
    grid->SetCountRule(GridLayoutGroup::FixedColumnCount);
    grid->SetRuleCount(3);
    std::vector<Radir::GameObject*> children = Cells(group, 6);
    Update();
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 200.0f) << "6 children in 3 columns: 2 rows";
    EXPECT_FLOAT_EQ(grid->PreferredWidth(), 300.0f);
    // The seventh child is the first past two full rows of three, so it opens a third row and
    // takes column 0 there.
    children.push_back(&NewRect("Cell", &group));
    Update();
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 300.0f);
    EXPECT_EQ(Cells(children).back(), std::make_pair(0, 2));

    grid->SetCountRule(GridLayoutGroup::FixedRowCount);
    grid->SetRuleCount(0);
    // The count later divides the number of children, so zero and negative values are raised to 1
    // when set.
    EXPECT_EQ(grid->GetRuleCount(), 1) << "never below 1";
    grid->SetRuleCount(-4);
    EXPECT_EQ(grid->GetRuleCount(), 1);
    Update();
    EXPECT_FLOAT_EQ(grid->PreferredWidth(), 700.0f) << "7 children in one row";
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 100.0f);
}

TEST_F(GridLayout, WithoutChildrenTheInputsAreOneCellAndNoColumns)
{
    Radir::GameObject& group = NewRect("Grid", nullptr, 250.0f, 400.0f);
    auto* grid = Add<GridLayoutGroup>(group);
    grid->GetPadding()->set_left(5);
    grid->GetPadding()->set_right(5);
    grid->SetCellSpacing({4.0f, 0.0f});
    Update();
    // The min width holds one cell and the padding, 100 + 10 = 110. The preferred width multiplies
    // zero columns by the cell pitch and still takes off one trailing gap: 0 - 4 + 10 = 6.
    EXPECT_FLOAT_EQ(grid->MinWidth(), 110.0f);
    EXPECT_FLOAT_EQ(grid->PreferredWidth(), 6.0f);
}

// Cells that take no room along x: the free rule's row count would divide by zero. It counts
// one column, so every child takes a row of its own.
TEST_F(GridLayout, AFreeRuleWithCellsOfNoWidthCountsOneColumn)
{
    Radir::GameObject& group = NewRect("Grid", nullptr, 250.0f, 400.0f);
    auto* grid = Add<GridLayoutGroup>(group);
    grid->SetCellSize({0.0f, 100.0f});
    const std::vector<Radir::GameObject*> children = Cells(group, 5);
    Update();
    // One column for five children means five rows of 100. This is the reported height alone; the
    // placement checked next works out its own column count.
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 500.0f);
    // The position pass puts every child in one row.
    for (Radir::GameObject* child : children)
        EXPECT_FLOAT_EQ(Inset(*child, 1), 0.0f);
}
} // namespace
