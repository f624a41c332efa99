/*
 * Checks two notions of equality and the setter helper that depends on them. SelectableColors
 * compares its colours with a tolerance but its scale and fade duration exactly, through the
 * typed, boxed and operator forms alike. PropertyChangeHelper writes a value only when that type's
 * own equality reports a difference, and returns whether it wrote, so the second test feeds it
 * floats, whole colour blocks, references and single colours.
 */
#include "ScriptApi/Widgets/Controls/SelectableColors.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using RadirEngine::Color;
using RadirEngine::UI::PropertyChangeHelper;
using RadirEngine::UI::SelectableColors;

TEST(SelectableColorsTest, NearlyEqualColoursAreEqualButScaleAndFadeCompareExactly)
{
    SelectableColors a = SelectableColors::GetDefault();
    EXPECT_FLOAT_EQ(a.GetDisabled().a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(a.GetFadeDuration(), 0.1f);
    SelectableColors b = a;
    // The 1e-6 drift survives rounding near 1, so the two greens really differ and only a tolerant
    // comparison can call them equal.
    b.SetNormal({1.0f, 1.0f - 1e-6f, 1.0f, 1.0f});
    EXPECT_TRUE(a.Equals(b));
    b = a;
    // The same 1e-6 counts here. The copy from a just before leaves the fade duration as the sole
    // difference.
    b.SetFadeDuration(a.GetFadeDuration() + 1e-6f);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(SelectableColors::op_Inequality(a, b));
    EXPECT_TRUE(a.EqualsObject(managed::Box(a)));
    EXPECT_FALSE(a.EqualsObject(managed::Box(a.GetNormal()))) << "another type";
    EXPECT_FALSE(a.EqualsObject(nullptr));

    SelectableColors changed = SelectableColors::GetDefault();
    changed.SetColorScale(5.0f);
    EXPECT_FLOAT_EQ(SelectableColors::GetDefault().GetColorScale(), 1.0f) << "each default is a new record";
}

TEST(PropertyChangeHelperTest, StoresOnlyWhatDiffersUnderTheTypesEquality)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With plain ==, NaN differs from itself, and storing NaN over NaN would report a change each
    // time.
    float stored = nan;
    EXPECT_FALSE(PropertyChangeHelper::StoreValueIfChanged(stored, nan)) << "NaN over NaN";
    stored = 0.0f;
    EXPECT_FALSE(PropertyChangeHelper::StoreValueIfChanged(stored, -0.0f)) << "-0 over +0";
    // -0 == +0 holds, so only the sign bit can show that nothing was written.
    EXPECT_FALSE(std::signbit(stored));
    EXPECT_TRUE(PropertyChangeHelper::StoreValueIfChanged(stored, 2.0f));
    EXPECT_EQ(stored, 2.0f);

    SelectableColors block = SelectableColors::GetDefault();
    SelectableColors noise = block;
    noise.SetPressed({noise.GetPressed().r + 1e-6f, noise.GetPressed().g, noise.GetPressed().b, 1.0f});
    EXPECT_FALSE(PropertyChangeHelper::StoreValueIfChanged(block, noise));
    noise.SetColorScale(2.0f);
    EXPECT_TRUE(PropertyChangeHelper::StoreValueIfChanged(block, noise));

    managed::Object* reference = nullptr;
    // A bare nullptr gives no pointee type to deduce, hence the spelled-out template argument.
    EXPECT_FALSE(PropertyChangeHelper::StoreReferenceIfChanged<managed::Object>(reference, nullptr));
    managed::Object* item = managed::New<WidgetsTests::PoolItem>();
    EXPECT_TRUE(PropertyChangeHelper::StoreReferenceIfChanged(reference, item));
    EXPECT_FALSE(PropertyChangeHelper::StoreReferenceIfChanged(reference, item));
    EXPECT_TRUE(PropertyChangeHelper::StoreReferenceIfChanged<managed::Object>(reference, nullptr));
    EXPECT_EQ(reference, nullptr);

    Color colour {1.0f, 0.5f, 0.0f, 1.0f};
    EXPECT_FALSE(PropertyChangeHelper::StoreColorIfChanged(colour, {1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_TRUE(PropertyChangeHelper::StoreColorIfChanged(colour, {1.0f, 0.5f, 0.0f, 0.5f}));
}
} // namespace
