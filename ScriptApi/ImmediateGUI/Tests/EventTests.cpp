#include "Runtime/Player/GUIEvent.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestSupport.h"

using RadirEngine::Event;

namespace
{
class ScriptEvents : public ImmediateGUITest
{
protected:
    static Event* Made(int type, float x = 0.0f, float y = 0.0f, int modifiers = 0, uint16_t keyCode = 0)
    {
        auto* event = managed::New<Event>();
        GUIEvent& record = *static_cast<GUIEvent*>(event->m_Ptr);
        record.type = type;
        record.position = Vector2f(x, y);
        record.modifiers = modifiers;
        record.keyCode = keyCode;
        return event;
    }
};
} // namespace

TEST_F(ScriptEvents, ModifierBit32AloneNeitherBreaksEqualityNorHidesInTheHash)
{
    Event* plain = Made(Event::kMouseDown, 10.0f, 20.0f, 1);
    Event* withBit = Made(Event::kMouseDown, 10.0f, 20.0f, 1 | 32);
    EXPECT_TRUE(plain->Equals(withBit));
    EXPECT_EQ(plain->GetHashCode() ^ withBit->GetHashCode(), 32);
    EXPECT_FALSE(plain->Equals(Made(Event::kMouseDown, 10.0f, 20.0f, 1 | 2)));
    EXPECT_FALSE(plain->Equals(Made(Event::kMouseDown, 10.5f, 20.0f, 1)));
    EXPECT_FALSE(plain->Equals(Made(Event::kMouseUp, 10.0f, 20.0f, 1)));
    EXPECT_FALSE(plain->Equals(nullptr));
    EXPECT_TRUE(plain->Equals(plain));

    // Only the key code counts for keys; other types never compare equal.
    EXPECT_TRUE(Made(Event::kKeyDown, 1, 2, 0, 97)->Equals(Made(Event::kKeyDown, 5, 6, 32, 97)));
    EXPECT_FALSE(Made(Event::kKeyDown, 0, 0, 0, 97)->Equals(Made(Event::kKeyDown, 0, 0, 0, 98)));
    Event* repaint = Made(Event::kRepaint);
    EXPECT_FALSE(repaint->Equals(Made(Event::kRepaint)));
}

TEST_F(ScriptEvents, HashesFollowTheKeyCodeThePositionOrNothing)
{
    Event* key = Made(Event::kKeyUp, 0, 0, 4, 0xABCD);
    EXPECT_EQ(key->GetHashCode(), int32_t(0xABCDu * 37u) | 4);
    Event* mouse = Made(Event::kMouseDrag, 3.0f, 4.0f, 0);
    RadirEngine::Vector2 position {3.0f, 4.0f};
    EXPECT_EQ(mouse->GetHashCode(), int32_t(uint32_t(position.GetHashCode()) * 37u));
    EXPECT_EQ(Made(Event::kLayout, 3.0f, 4.0f, 8)->GetHashCode(), 37 | 8);
}

TEST_F(ScriptEvents, TheMasterEventIsMadeOnceAndMovesBetweenDisplays)
{
    Event::Internal_MakeMasterEventCurrent(0);
    Event* first = Event::GetCurrent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<void*>(&GetDisplayGUIState(0).GetEvent()), first->m_Ptr);
    Event::Internal_MakeMasterEventCurrent(3);
    EXPECT_EQ(Event::GetCurrent(), first);
    EXPECT_EQ(static_cast<GUIEvent*>(first->m_Ptr)->displayIndex, 3);
    EXPECT_EQ(static_cast<void*>(&GetDisplayGUIState(3).GetEvent()), first->m_Ptr);
    Event::Internal_MakeMasterEventCurrent(0);
}

TEST_F(ScriptEvents, UseTurnsBothTheShownAndTheRawTypeIntoUsed)
{
    Event* event = Made(Event::kKeyDown, 0, 0, 0, 13);
    EXPECT_TRUE(event->IsKeyEvent());
    event->Use();
    EXPECT_EQ(event->get_type(), Event::kUsed);
    EXPECT_EQ(event->get_rawType(), Event::kUsed);
    EXPECT_FALSE(event->IsKeyEvent());
}

TEST_F(ScriptEvents, TheTextFormNamesTheTypeAndItsValues)
{
    EXPECT_EQ(Made(Event::kRepaint)->ToString()->ToUTF8(), "Repaint");
    const std::string mouse = Made(Event::kMouseDown, 1.0f, 2.0f, 2)->ToString()->ToUTF8();
    EXPECT_NE(mouse.find("MouseDown"), std::string::npos) << mouse;
    EXPECT_NE(mouse.find("(1.0, 2.0)"), std::string::npos) << mouse;
    EXPECT_NE(Made(Event::kKeyDown, 0, 0, 0, 65)->ToString()->ToUTF8().find("KeyCode: 65"), std::string::npos);
}
