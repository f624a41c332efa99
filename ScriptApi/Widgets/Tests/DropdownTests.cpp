/*
 * Opens, uses and closes drop-down lists on a canvas and checks the value, caption, selection,
 * list layout and error messages that result. The fixture builds a control with a hidden template
 * and wires its value event to a listener, which writes to the shared widget log. A test adds
 * options, calls Show, reads the live list and its entries out of the control, then acts on an
 * entry's toggle or on the blocker. Closing is split in time, so tests that expect the list to be
 * gone run several player frames first. Draining the log between steps ties the logged strings to
 * the step just taken.
 */
#include "ScriptApi/Widgets/Controls/Dropdown.h"

#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Widgets/Controls/Button.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::Dropdown;
using RadirEngine::UI::Image;
using RadirEngine::UI::Text;
using RadirEngine::UI::Toggle;
using Log = std::vector<std::string>;

// Turns UTF-8 literals into the managed string list that AddTextOptions takes. The order of the
// literals is the order of the options, so the first one has value 0.
managed::List<managed::String*>* Texts(std::initializer_list<const char*> texts)
{
    auto* list = managed::List<managed::String*>::New();
    for (const char* text : texts)
        list->Add(managed::String::NewFromUTF8(text));
    return list;
}

// The members refer to the dropdown built last. A test that calls NewDropdown again, as the broken
// template cases do, can no longer reach the earlier parts through them.
class Dropdowns : public WidgetsTests::ControlTest
{
protected:
    // A 160 x 30 dropdown at (0, y) with a caption text and image, and a template of 150 below it:
    // a content of 28 at its top holding a 20-high entry toggle with a label. A listener notes
    // "Dropdown:<value>".
    Dropdown* NewDropdown(float y = 0.0f, managed::Class* klass = managed::ClassOf<Dropdown>())
    {
        // The class comes in as an argument so that a derived dropdown can be built with the same
        // template and listener.
        m_List = static_cast<Dropdown*>(NewControlOfClass("Dropdown", klass, 0.0f, y, 160.0f, 30.0f, nullptr));
        Radir::GameObject& root = ObjectOf(m_List);
        m_Caption = NewGraphic<Text>("Label", root, 100.0f, 20.0f);
        m_CaptionImage = NewGraphic<Image>("Caption Image", root, 20.0f, 20.0f);
        Radir::GameObject& templateObject = NewRect("Template", &root, 0.0f, 150.0f);
        // The anchors span the parent's width, so the template is as wide as the control. Its top
        // edge sits 2 above the control's bottom edge, and its 150 of height hangs down from
        // there.
        Place(templateObject, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 2.0f});
        Radir::GameObject& content = NewRect("Content", &templateObject, 0.0f, 28.0f);
        Place(content, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f});
        Radir::GameObject& item = NewRect("Item", &content, 0.0f, 20.0f);
        // The entry is centred in the 28-high content, which leaves 4 above and 4 below its 20 of
        // height. These margins reappear in the height of the opened list.
        Place(item, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f});
        m_ItemToggle = Add<Toggle>(item);
        m_ItemLabel = NewGraphic<Text>("Item Label", item, 100.0f, 20.0f);
        m_Template = RectOf(templateObject);
        // The template is a pattern and must not show by itself. Tests check that it is still
        // inactive after a refused Show.
        m_Template->get_gameObject()->SetActive(false);
        m_List->SetTemplate(m_Template);
        m_List->SetCaptionText(m_Caption);
        m_List->SetCaptionImage(m_CaptionImage);
        m_List->SetItemText(m_ItemLabel);
        // The listener sits on the control's own object, which is why its notes start with
        // "Dropdown:". Options are added later by the tests, so a value event caused by that would
        // be logged too.
        m_List->GetValueChangedEvent()->AddRuntimeListener(
            RadirEngine::Events::EventAction<int32_t>::Create(Listener(root), ListenerMethod("OnIndex")));
        return m_List;
    }
    // Sets the anchors and pivot before the position, because the anchored position is measured
    // from the anchors to the pivot.
    void Place(Radir::GameObject& gameObject, RadirEngine::Vector2 anchorMin, RadirEngine::Vector2 anchorMax,
        RadirEngine::Vector2 pivot, RadirEngine::Vector2 position)
    {
        RadirEngine::RectTransform* rect = RectOf(gameObject);
        rect->set_anchorMin(anchorMin);
        rect->set_anchorMax(anchorMax);
        rect->set_pivot(pivot);
        rect->set_anchoredPosition(position);
    }
    // Swapping with an empty vector hands over the notes and clears the shared log in one step, so
    // the next call returns just what happened in between.
    static Log TakeValues()
    {
        Log log;
        log.swap(WidgetsTests::WidgetLog());
        return log;
    }
    std::string Caption() { return m_Caption->GetText()->ToUTF8(); }
    // The opened list object, or null while there is none. The fixture's m_List is the control
    // itself; the control's field of the same name is the list it has opened.
    RadirEngine::GameObject* List() { return m_List->m_List; }

    Dropdown* m_List = nullptr;
    Text* m_Caption = nullptr;
    Image* m_CaptionImage = nullptr;
    RadirEngine::RectTransform* m_Template = nullptr;
    Toggle* m_ItemToggle = nullptr;
    Text* m_ItemLabel = nullptr;
};

TEST_F(Dropdowns, SetValueClampsFiresOnlyOnChangeAndShowsTheCaption)
{
    Dropdown* dropdown = NewDropdown();
    // No options: the caption is empty and its image hidden, and no value can be set.
    EXPECT_EQ(Caption(), "");
    EXPECT_FALSE(m_CaptionImage->get_enabled());
    // With no options there is no index to clamp to, so the value stays as it is and no event
    // fires.
    dropdown->SetValue(1);
    EXPECT_EQ(TakeValues(), Log {});
    dropdown->AddTextOptions(Texts({"One", "Two", "Three"}));
    EXPECT_EQ(Caption(), "One");
    struct ValueCase
    {
        int32_t input;
        Log events;
        int32_t stored;
        const char* caption;
    };
    // The cases run in order on one dropdown, and each starts from the value the previous one
    // stored. With three options the range is 0 to 2: 7 becomes 2 and fires, 2 again is no change,
    // and -4 becomes 0 and fires.
    const ValueCase cases[] = {
        {7, {"Dropdown:2"}, 2, "Three"},
        {2, {}, 2, "Three"},
        {-4, {"Dropdown:0"}, 0, "One"},
        {1, {"Dropdown:1"}, 1, "Two"},
    };
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        dropdown->SetValue(c.input);
        EXPECT_EQ(TakeValues(), c.events);
        EXPECT_EQ(dropdown->GetValue(), c.stored);
        EXPECT_EQ(Caption(), c.caption);
    }
    dropdown->ClearOptions();
    EXPECT_EQ(Caption(), "");
}

// Each broken template logs its own error, opens nothing and stays inactive; the control still
// takes values.
TEST_F(Dropdowns, ABrokenTemplateIsRefusedWithItsErrorAndTheControlStaysUsable)
{
    struct TemplateCase
    {
        const char* name;
        const char* error;
    };
    const TemplateCase cases[] = {
        {"no template", "has no template"},
        {"toggle on the template", "no toggle below its own object"},
        {"toggle under a plain transform", "has no RectTransform"},
        {"item text elsewhere", "item text is not on"},
        {"item image elsewhere", "item image is not on"},
    };
    for (const TemplateCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Dropdown* dropdown = NewDropdown();
        dropdown->AddTextOptions(Texts({"One", "Two"}));
        const std::string name = c.name;
        if (name == "no template")
            dropdown->SetTemplate(nullptr);
        else if (name == "toggle on the template")
        {
            // The entry's toggle has to be gone before Show looks for one, so it is destroyed at
            // once. What is left is a toggle on the template object itself, which does not count
            // as an entry.
            RadirEngine::Object::DestroyNow(m_ItemToggle);
            m_Template->get_gameObject()->AddComponent<Toggle>();
        }
        else if (name == "toggle under a plain transform")
        {
            NewPlain("Plain", &ObjectOf(m_Template));
            // A new child goes to the end, so the last child is the "Plain" object just made.
            // Moving the toggle under it gives the entry a parent without a RectTransform.
            RadirEngine::Transform* plain = m_Template->GetChild(m_Template->get_childCount() - 1);
            m_ItemToggle->get_transform()->SetParent(plain, false);
        }
        else if (name == "item text elsewhere")
            dropdown->SetItemText(m_Caption);
        else
            dropdown->SetItemImage(m_CaptionImage);
        LogMessageCapture log;
        dropdown->Show();
        EXPECT_EQ(LogMessageCapture::Count(c.error), 1) << testing::PrintToString(LogMessageCapture::Messages());
        EXPECT_EQ(List(), nullptr);
        EXPECT_FALSE(m_Template->get_gameObject()->get_activeSelf());
        dropdown->SetValue(1);
        EXPECT_EQ(Caption(), "Two");
        // Removes this case's control and drops the "Dropdown:1" note left by SetValue(1), so that
        // the next case starts with an empty log.
        DestroyRoot(ObjectOf(dropdown));
        TakeValues();
    }
}

TEST_F(Dropdowns, TheListHoldsAnEntryPerOptionChainedForNavigationOverABlocker)
{
    RadirEngine::UI::EventSystem* system = MakeEventSystem();
    // At y = 60 the template would reach from 47 down to -103. The bottom of the 300-high canvas
    // is at -150, so there is room below.
    Dropdown* dropdown = NewDropdown(60.0f);
    dropdown->AddTextOptions(Texts({"One", "Two", "Three"}));
    dropdown->SetValue(1);
    // Drops the note from SetValue(1). The empty log expected at the end then shows that opening
    // and closing fire no value event.
    TakeValues();
    dropdown->Show();
    ASSERT_NE(List(), nullptr);
    auto* entries = dropdown->m_Entries;
    ASSERT_EQ(entries->get_Count(), 3);
    EXPECT_EQ(entries->get_Item(1)->GetText()->GetText()->ToUTF8(), "Two");
    EXPECT_TRUE(entries->get_Item(1)->GetToggle()->GetOnState());
    EXPECT_FALSE(entries->get_Item(0)->GetToggle()->GetOnState());
    EXPECT_EQ(system->GetSelectedObject(), entries->get_Item(1)->get_gameObject());
    // Down from the first is the second, up from the third is the second.
    RadirEngine::UI::Selectable* second = entries->get_Item(1)->GetToggle();
    EXPECT_EQ(entries->get_Item(0)->GetToggle()->GetNavigation().m_SelectOnDown, second);
    EXPECT_EQ(entries->get_Item(2)->GetToggle()->GetNavigation().m_SelectOnUp, second);
    // The list sorts at 30000 with the blocker just under it; the 150-high list shrinks to its
    // three 20-high entries.
    EXPECT_EQ(List()->GetComponent<RadirEngine::Canvas>()->get_sortingOrder(), 30000);
    ASSERT_NE(dropdown->m_Blocker, nullptr);
    EXPECT_EQ(dropdown->m_Blocker->GetComponent<RadirEngine::Canvas>()->get_sortingOrder(), 29999);
    auto* listRect = static_cast<RadirEngine::RectTransform*>(List()->get_transform());
    // Three entries take 60, and the content's 28 less one 20-high entry adds 8 of margin, which
    // gives 68.
    EXPECT_FLOAT_EQ(listRect->get_rect().m_Height, 68.0f);
    EXPECT_EQ(listRect->get_pivot().y, 1.0f) << "room below: it opens downward";
    // The blocker's click closes it: the blocker goes at once, the selection returns to the
    // control, and the list goes 0.15 s of real time later.
    dropdown->m_Blocker->GetComponent<RadirEngine::UI::Button>()->GetClickEvent()->Fire();
    EXPECT_EQ(dropdown->m_Blocker, nullptr);
    EXPECT_EQ(system->GetSelectedObject(), dropdown->get_gameObject());
    EXPECT_NE(List(), nullptr);
    // Ten frames of 0.05 s make 0.5 s, well past the delay before the list is removed.
    for (int frame = 0; frame < 10; ++frame)
        m_Frames->Frame(0.05);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(dropdown->GetValue(), 1);
    EXPECT_EQ(TakeValues(), Log {});
}

TEST_F(Dropdowns, ChoosingAnEntrySetsTheValueAndClosesAndALowListOpensUpward)
{
    MakeEventSystem();
    // 150 below the bottom of a 300-high canvas would leave it: it turns over.
    Dropdown* dropdown = NewDropdown(-100.0f);
    // Eight entries need 8 * 20 + 8 = 168, more than the template's 150, so they leave no empty
    // space in the list. At y = -100 a downward list would reach -263, far below the canvas bottom
    // at -150.
    dropdown->AddTextOptions(Texts({"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"}));
    dropdown->Show();
    ASSERT_NE(List(), nullptr);
    auto* listRect = static_cast<RadirEngine::RectTransform*>(List()->get_transform());
    EXPECT_EQ(listRect->get_pivot().y, 0.0f);
    dropdown->m_Entries->get_Item(2)->GetToggle()->SetOnState(true);
    EXPECT_EQ(TakeValues(), Log {"Dropdown:2"});
    EXPECT_EQ(Caption(), "Three");
    EXPECT_EQ(dropdown->m_Blocker, nullptr);
    // Choosing the chosen entry again closes the list and fires nothing.
    for (int frame = 0; frame < 10; ++frame)
        m_Frames->Frame(0.05);
    ASSERT_EQ(List(), nullptr);
    dropdown->Show();
    ASSERT_NE(List(), nullptr);
    // The entry of the current value opens switched on, so choosing it again switches it off. That
    // change must still count as a choice and close the list.
    dropdown->m_Entries->get_Item(2)->GetToggle()->SetOnState(false);
    EXPECT_EQ(TakeValues(), Log {});
    EXPECT_EQ(dropdown->m_Blocker, nullptr);
    EXPECT_EQ(dropdown->GetValue(), 2);
}

// Show and the closing reach the list, entry and blocker steps through their slots, so a dropdown
// that overrides them builds and removes its own.
TEST_F(Dropdowns, ADerivedDropdownsListStepsRunForOpeningAndClosing)
{
    MakeEventSystem();
    Dropdown* dropdown = NewDropdown(60.0f, managed::ClassOf<WidgetsTests::HookLoggingDropdown>());
    dropdown->AddTextOptions(Texts({"One", "Two"}));
    TakeValues();
    dropdown->Show();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(TakeValues(), (Log {"CreateList", "CreateEntry", "CreateEntry", "CreateBlocker"}));
    dropdown->Hide();
    for (int frame = 0; frame < 10; ++frame)
        m_Frames->Frame(0.05);
    EXPECT_EQ(List(), nullptr);
    // The notes are read after the delay, so they cover both halves of closing: the blocker goes
    // first, then the entries, and the list that holds them last.
    EXPECT_EQ(TakeValues(), (Log {"DestroyBlocker", "DestroyEntry", "DestroyEntry", "DestroyList"}));
}
} // namespace
