/*
 * Builds whole controls with ControlFactory and checks their defaults, wiring, layout, layers and
 * cleanup. Each test passes an empty ControlSprites, receives the root of a finished hierarchy and
 * inspects it through its components and transforms. Roots handed to Made are destroyed in
 * TearDown. A root that gets attached to another one, or that the test destroys itself, is not
 * handed over, so that no hierarchy is destroyed twice.
 */
#include "ScriptApi/Widgets/Factory/ControlFactory.h"

#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/Object.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/Dropdown.h"
#include "ScriptApi/Widgets/Controls/Scrollbar.h"
#include "ScriptApi/Widgets/Controls/Slider.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/InputField/InputField.h"
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using RadirEngine::GameObject;
using RadirEngine::UI::ControlFactory;
using RadirEngine::UI::ControlSprites;

class ControlFactories : public WidgetsTests::ControlTest
{
protected:
    // Records a root for TearDown and returns it unchanged, so that it can be wrapped around the
    // factory call.
    GameObject* Made(GameObject* root)
    {
        m_Made.push_back(root);
        return root;
    }
    // The controls are destroyed first, then one frame runs, then the base tears down.
    // ControlTest::TearDown resets m_Frames, so the Frame call has to come before it.
    void TearDown() override
    {
        for (GameObject* root : m_Made)
            RadirEngine::Object::DestroyNow(root);
        m_Made.clear();
        m_Frames->Frame();
        ControlTest::TearDown();
    }
    std::vector<GameObject*> m_Made;
};

TEST_F(ControlFactories, EverySelectableGetsTheGreyTransitionColours)
{
    struct BuiltCase
    {
        const char* name;
        std::function<GameObject*(ControlSprites)> build;
    };
    const BuiltCase cases[] = {
        {"button", &ControlFactory::CreateButton},
        {"slider", &ControlFactory::CreateSlider},
        {"scrollbar", &ControlFactory::CreateScrollbar},
        {"toggle", &ControlFactory::CreateToggle},
        {"dropdown", &ControlFactory::CreateDropdown},
        {"input field", &ControlFactory::CreateInputField},
    };
    for (const BuiltCase& c : cases)
    {
        // Adds the name of the control to a failure message, since the six cases share the same
        // checks.
        SCOPED_TRACE(c.name);
        GameObject* root = Made(c.build(ControlSprites {}));
        // The lookup names the base class, so it has to find Button, Slider and the others as
        // derived components.
        auto* selectable = root->GetComponent<RadirEngine::UI::Selectable>();
        ASSERT_NE(selectable, nullptr);
        const RadirEngine::UI::SelectableColors colours = selectable->GetStateColors();
        // The floats are compared exactly, which holds while factory and test use the same
        // literals. Writing 225 / 255 on one side would give 0.88235 and fail against 0.882.
        EXPECT_EQ(Channels(colours.m_HighlightedColor), (std::vector<float> {0.882f, 0.882f, 0.882f, 1.0f}));
        EXPECT_EQ(Channels(colours.m_PressedColor), (std::vector<float> {0.698f, 0.698f, 0.698f, 1.0f}));
        EXPECT_EQ(Channels(colours.m_DisabledColor), (std::vector<float> {0.521f, 0.521f, 0.521f, 1.0f}));
        EXPECT_EQ(Channels(colours.m_NormalColor), (std::vector<float> {1.0f, 1.0f, 1.0f, 1.0f}));
        EXPECT_FLOAT_EQ(colours.m_FadeDuration, 0.1f);
    }
}

TEST_F(ControlFactories, TheDropdownShowsTheFirstOfThreeOptionsOverAnInactiveTemplate)
{
    GameObject* root = Made(ControlFactory::CreateDropdown(ControlSprites {}));
    auto* dropdown = root->GetComponent<RadirEngine::UI::Dropdown>();
    EXPECT_EQ(dropdown->GetOptions()->get_Count(), 3);
    EXPECT_EQ(dropdown->GetValue(), 0);
    EXPECT_FALSE(dropdown->GetTemplate()->get_gameObject()->get_activeSelf());
    // The caption is compared with the first option and not with a fixed word, so new labels for
    // the options do not break the test.
    EXPECT_EQ(
        dropdown->GetCaptionText()->GetText()->ToUTF8(), dropdown->GetOptions()->get_Item(0)->GetText()->ToUTF8());
    // The scroll view built beside it is wired to its parts.
    GameObject* view = Made(ControlFactory::CreateScrollView(ControlSprites {}));
    auto* scroll = view->GetComponent<RadirEngine::UI::ScrollRect>();
    ASSERT_NE(scroll->GetContent(), nullptr);
    EXPECT_EQ(scroll->GetContent()->get_transform()->get_parent(), scroll->GetViewport()->get_transform());
    EXPECT_NE(scroll->GetHorizontalScrollbar(), nullptr);
    EXPECT_EQ(scroll->GetVerticalScrollbar()->GetDirection(), RadirEngine::UI::ScrollbarDirection::BottomToTop);
    EXPECT_EQ(scroll->GetVerticalScrollbarSpacing(), -3.0f);
}

TEST_F(ControlFactories, TheInputFieldShowsAHalfTransparentHintOverItsEmptyText)
{
    GameObject* root = Made(ControlFactory::CreateInputField(ControlSprites {}));
    auto* field = root->GetComponent<RadirEngine::UI::InputField>();
    RadirEngine::UI::Text* text = field->GetTextComponent();
    // The cast is unchecked and relies on the factory having made the hint a Text.
    auto* hint = static_cast<RadirEngine::UI::Text*>(field->GetPlaceholder());
    ASSERT_TRUE(text != nullptr && hint != nullptr);
    EXPECT_EQ(field->GetText()->ToUTF8(), "");
    EXPECT_EQ(text->GetText()->ToUTF8(), "");
    EXPECT_FALSE(text->GetRichText());
    EXPECT_EQ(hint->GetFontStyle(), 2);
    const float grey = 50.0f / 255.0f;
    EXPECT_EQ(Channels(text->GetColor()), (std::vector<float> {grey, grey, grey, 1.0f}));
    EXPECT_EQ(Channels(hint->GetColor()), (std::vector<float> {grey, grey, grey, 0.5f}));
    RadirEngine::Transform* transform = root->get_transform();
    ASSERT_EQ(transform->get_childCount(), 2);
    EXPECT_EQ(transform->GetChild(0), hint->get_transform()) << "the hint first, the text over it";
    for (RadirEngine::UI::Text* part : {text, hint})
    {
        RadirEngine::RectTransform* rect = part->GetRectTransform();
        EXPECT_EQ(rect->get_anchorMin().x, 0.0f);
        EXPECT_EQ(rect->get_anchorMax().y, 1.0f);
        // Corner offsets (10, 6) and (-10, -7) around the centre pivot.
        EXPECT_EQ(rect->get_sizeDelta().x, -20.0f);
        // The height follows from the corner offsets as -7 - 6 = -13, just as the width does from
        // -10 - 10 = -20. A negative size means that the rect is that much smaller than the area
        // between its anchors.
        EXPECT_EQ(rect->get_sizeDelta().y, -13.0f);
        // With a centre pivot the position is the middle of the two offsets: (6 - 7) / 2 = -0.5.
        EXPECT_EQ(rect->get_anchoredPosition().y, -0.5f);
    }
}

TEST_F(ControlFactories, AnAttachedChildTakesItsParentsLayerThroughout)
{
    GameObject* parent = Made(ControlFactory::CreatePanel(ControlSprites {}));
    parent->set_layer(5);
    // The toggle is not recorded with Made, because it is attached to the panel below and goes
    // with it.
    GameObject* child = ControlFactory::CreateToggle(ControlSprites {});
    child->set_layer(2);
    // A null parent must change nothing. The child keeps layer 2 here, so the 5 found later can
    // only come from the second call.
    ControlFactory::AttachChild(child, nullptr);
    EXPECT_EQ(child->get_transform()->get_parent(), nullptr);
    EXPECT_EQ(child->get_layer(), 2);
    ControlFactory::AttachChild(child, parent);
    // The lambda calls itself through this variable, so it needs a std::function and a capture by
    // reference; a copy would be taken before the function is assigned.
    std::function<void(RadirEngine::Transform*)> expectLayer = [&](RadirEngine::Transform* at)
    {
        EXPECT_EQ(at->get_gameObject()->get_layer(), 5) << at->get_gameObject()->get_name()->ToUTF8();
        for (int32_t i = 0; i < at->get_childCount(); ++i)
            expectLayer(at->GetChild(i));
    };
    expectLayer(child->get_transform());
    // The two children prove that the walk went below the root of the toggle.
    EXPECT_EQ(child->get_transform()->get_childCount(), 2);
}
// A control is made of the objects of its hierarchy and nothing else, and goes whole with its
// root (a second construction of each object once left a stray one in the scene per object).
TEST_F(ControlFactories, AControlLeavesNoObjectOutsideItsHierarchy)
{
    // Asks the engine for its live game objects without going through a hierarchy, so an object
    // without a parent is counted as well.
    const auto liveGameObjects = []
    {
        dynamic_array<::Object*> objects(kMemTempAlloc);
        ::Object::FindObjectsOfType(kGameObjectClassID, objects, false);
        return objects.size();
    };
    std::function<size_t(RadirEngine::Transform*)> countOf = [&](RadirEngine::Transform* at)
    {
        // Starts at 1 for the object itself: a leaf gives 1, a root with two leaves 3.
        size_t count = 1;
        for (int32_t i = 0; i < at->get_childCount(); ++i)
            count += countOf(at->GetChild(i));
        return count;
    };
    const size_t before = liveGameObjects();
    GameObject* dropdown = ControlFactory::CreateDropdown(ControlSprites {});
    EXPECT_EQ(liveGameObjects(), before + countOf(dropdown->get_transform()));
    RadirEngine::Object::DestroyNow(dropdown);
    // The frame runs before the count, so that cleanup left to a frame is done by then.
    m_Frames->Frame();
    EXPECT_EQ(liveGameObjects(), before);
}
} // namespace
