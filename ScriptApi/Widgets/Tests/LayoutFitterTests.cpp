/*
 * Checks the two components that drive the size of their own rect, one from its content and one
 * from a width to height ratio. A content fitter's setter only queues a layout rebuild, and the
 * new size appears once Update() has run. The aspect fitter resizes inside its setters, so its
 * sizes are read with no Update() between. Tests that count queued rebuilds run Update() first,
 * which leaves the queue holding just what the step under test added.
 */
#include "ScriptApi/Widgets/Layout/ContentSizeFitter.h"
#include "ScriptApi/Widgets/Layout/HorizontalLayoutGroup.h"
#include "ScriptApi/Widgets/Layout/RatioFitter.h"

#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Tests/LayoutTestScripts.h"
#include "ScriptApi/Widgets/Tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::UI::AspectMode;
using RadirEngine::UI::AspectRatioFitter;
using RadirEngine::UI::ContentSizeFitter;
using RadirEngine::UI::FitMode;
using RadirEngine::UI::HorizontalLayoutGroup;
using WidgetsTests::SizeProbe;

class LayoutFitters : public WidgetsTests::LayoutTest
{
};

TEST_F(LayoutFitters, AContentFitterSizesItsRectToWhatItsContentPrefers)
{
    Radir::GameObject& parent = NewRect("Parent", nullptr, 200.0f, 100.0f);
    Radir::GameObject& label = NewRect("Label", &parent, 10.0f, 10.0f);
    auto* content = Add<SizeProbe>(label);
    content->minWidth = 30.0f;
    content->preferredWidth = 120.0f;
    content->preferredHeight = 40.0f;
    // Both anchors on one point make the size delta equal to the size, so the first checks do not
    // depend on the parent's 200 by 100.
    RectOf(label)->set_anchorMin({0.0f, 0.0f});
    RectOf(label)->set_anchorMax({0.0f, 0.0f});
    auto* fitter = Add<ContentSizeFitter>(label);
    Update();
    EXPECT_FLOAT_EQ(Size(label, 0), 10.0f) << "both modes None: nothing is resized";
    EXPECT_FLOAT_EQ(Size(label, 1), 10.0f);

    fitter->SetHorizontalFit(FitMode::Preferred);
    // The setter marks the rect once and resizes nothing itself; the 120 width arrives with the
    // Update() that follows.
    ASSERT_EQ(QueuedLayoutCount(), 1);
    Update();
    EXPECT_FLOAT_EQ(Size(label, 0), 120.0f);
    EXPECT_FLOAT_EQ(Size(label, 1), 10.0f);

    // Width is now the anchor span plus the size delta. To stay at the preferred 120 under a
    // 200-wide span, the fitter has to write 120 - 200 = -80.
    RectOf(label)->set_anchorMax({1.0f, 0.0f});
    Update();
    EXPECT_FLOAT_EQ(RectOf(label)->get_sizeDelta().x, -80.0f) << "under anchors spanning the 200-wide parent";
    EXPECT_FLOAT_EQ(Size(label, 0), 120.0f);

    fitter->SetHorizontalFit(FitMode::Minimum);
    fitter->SetVerticalFit(FitMode::Preferred);
    Update();
    EXPECT_FLOAT_EQ(Size(label, 0), 30.0f);
    EXPECT_FLOAT_EQ(Size(label, 1), 40.0f);
    fitter->SetVerticalFit(FitMode::Preferred);
    EXPECT_EQ(QueuedLayoutCount(), 0) << "the mode it already has";
}

TEST_F(LayoutFitters, AnInactiveFitterWaitsForItsEnableAndItsDisableMarksAnyway)
{
    Radir::GameObject& label = NewRect("Label", nullptr, 10.0f, 10.0f);
    Add<SizeProbe>(label)->preferredWidth = 70.0f;
    auto* fitter = Add<ContentSizeFitter>(label);
    Update();
    // Disabling queues work of its own, so the Update() after it empties the queue before the
    // setter is tried on the inactive fitter.
    SetEnabled(fitter, false);
    Update();
    fitter->SetHorizontalFit(FitMode::Preferred);
    EXPECT_EQ(QueuedLayoutCount(), 0);
    Update();
    EXPECT_FLOAT_EQ(Size(label, 0), 10.0f);
    SetEnabled(fitter, true);
    // The mode stored while disabled takes effect here: enabling queues the rebuild that brings
    // the width to 70.
    EXPECT_EQ(QueuedLayoutCount(), 1);
    Update();
    EXPECT_FLOAT_EQ(Size(label, 0), 70.0f);

    // Disabled inside a group, the fitter still has the group re-measure without it.
    Radir::GameObject& row = NewRect("Row", nullptr, 300.0f, 50.0f);
    Add<HorizontalLayoutGroup>(row);
    Radir::GameObject& cell = NewRect("Cell", &row);
    auto* inner = Add<ContentSizeFitter>(cell);
    Update();
    SetEnabled(inner, false);
    ASSERT_EQ(QueuedLayoutCount(), 1);
    // The queued entry is the row and not the cell, because the group's arrangement depends on the
    // cell.
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(row));
}

TEST_F(LayoutFitters, AnAspectFitterKeepsItsRatioFromOneSideOrTheParent)
{
    Radir::GameObject& parent = NewRect("Parent", nullptr, 800.0f, 600.0f);
    Radir::GameObject& image = NewRect("Image", &parent, 300.0f, 10.0f);
    auto* fitter = Add<AspectRatioFitter>(image);
    fitter->SetAspectRatio(2.0f);
    fitter->SetAspectMode(AspectMode::WidthControlsHeight);
    // The width of 300 drives the height: 300 / 2 = 150. That height is then the input of the next
    // mode, 150 * 2 = 300, so the width stays as it was.
    EXPECT_FLOAT_EQ(Size(image, 1), 150.0f);
    fitter->SetAspectMode(AspectMode::HeightControlsWidth);
    EXPECT_FLOAT_EQ(Size(image, 0), 300.0f);

    fitter->SetAspectRatio(1.0f);
    fitter->SetAspectMode(AspectMode::FitInParent);
    // The largest square inside 800 by 600 is 600 by 600. The deltas are relative to the parent's
    // size: 600 - 800 = -200 across and 0 down.
    EXPECT_FLOAT_EQ(RectOf(image)->get_sizeDelta().x, -200.0f);
    EXPECT_FLOAT_EQ(RectOf(image)->get_sizeDelta().y, 0.0f);
    EXPECT_FLOAT_EQ(Size(image, 0), 600.0f);
    EXPECT_FLOAT_EQ(Size(image, 1), 600.0f);
    fitter->SetAspectMode(AspectMode::EnvelopeParent);
    // Covering the parent takes the larger side instead, a square of 800, so the height exceeds
    // the parent's by 800 - 600 = 200.
    EXPECT_FLOAT_EQ(RectOf(image)->get_sizeDelta().x, 0.0f);
    EXPECT_FLOAT_EQ(RectOf(image)->get_sizeDelta().y, 200.0f);

    // The same values again change nothing, even a rect moved by hand.
    RectOf(image)->set_anchoredPosition({5.0f, 5.0f});
    fitter->SetAspectMode(AspectMode::EnvelopeParent);
    fitter->SetAspectRatio(1.0f);
    EXPECT_FLOAT_EQ(RectOf(image)->get_anchoredPosition().x, 5.0f);
    fitter->SetAspectMode(AspectMode::None);
    EXPECT_FLOAT_EQ(RectOf(image)->get_anchoredPosition().x, 5.0f);
}

TEST_F(LayoutFitters, ADisabledAspectFitterAsksTheTopmostGroupAboveForARebuild)
{
    Radir::GameObject& outer = NewRect("Outer", nullptr, 400.0f, 400.0f);
    Radir::GameObject& inner = NewRect("Inner", &outer);
    Radir::GameObject& image = NewRect("Image", &inner);
    Add<HorizontalLayoutGroup>(outer);
    Add<HorizontalLayoutGroup>(inner);
    auto* fitter = Add<AspectRatioFitter>(image);
    Update();
    SetEnabled(fitter, false);
    ASSERT_EQ(QueuedLayoutCount(), 1);
    // Both ancestors are layout groups, and the rebuild starts at the outer one, since a change in
    // the image can alter what the inner group asks of it.
    EXPECT_EQ(QueuedLayoutTransform(0), RectOf(outer));
    // Empties the queue so the count for the lone fitter starts from zero.
    Update();

    Radir::GameObject& alone = NewRect("Alone");
    auto* lone = Add<AspectRatioFitter>(alone);
    Update();
    SetEnabled(lone, false);
    EXPECT_EQ(QueuedLayoutCount(), 0) << "no group above, and its own driver is off";
}
} // namespace
