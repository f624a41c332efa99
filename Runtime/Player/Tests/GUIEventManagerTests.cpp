/*
 * Checks the GUI event value type and the queue that holds such events. Events are built by one
 * helper, queued by copy, and read back by index, by display or by popping from the front. The
 * queue is a single shared object, so the fixture empties it after each test. Much of the checking
 * concerns command names: an event owns its text, whatever happens to the event it was copied
 * from.
 */
#include "Runtime/Player/GUIEventManager.h"

#include <gtest/gtest.h>

namespace
{
// The button is derived from the type (type 3 gives 30), so a test can tell that a popped event
// carried its other fields along.
GUIEvent MakeEvent(int32_t type, int32_t display = 0, const char* command = nullptr)
{
    GUIEvent event(display);
    event.type = type;
    event.button = type * 10;
    if (command != nullptr)
        event.SetCommandName(command);
    return event;
}
} // namespace

TEST(GUIEventTests, ANewEventIsEmptyForItsDisplay)
{
    GUIEvent event(2);
    EXPECT_EQ(event.type, GUIEvent::kIgnore);
    EXPECT_EQ(event.displayIndex, 2);
    EXPECT_EQ(event.position.x, 0.0f);
    EXPECT_EQ(event.clickCount, 0);
    EXPECT_STREQ(event.GetCommandName(), "");
}

TEST(GUIEventTests, CopiesOwnTheirCommandNames)
{
    GUIEvent source = MakeEvent(GUIEvent::kMouseDown, 0, "Copy");
    GUIEvent copy(source);
    GUIEvent assigned(1);
    assigned.SetCommandName("Old");
    assigned = source;
    source.SetCommandName("Changed");
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    EXPECT_STREQ(assigned.GetCommandName(), "Copy");
    EXPECT_EQ(assigned.displayIndex, 0);
    // Different addresses show that the text itself was copied, not a pointer to it.
    EXPECT_NE(copy.GetCommandName(), assigned.GetCommandName());

    GUIEvent& self = assigned;
    // Assigning an event to itself must not free the name before copying it.
    assigned = self;
    EXPECT_STREQ(assigned.GetCommandName(), "Copy");
    // The source has no name here, so the old "Copy" has to go.
    assigned = GUIEvent(3);
    EXPECT_STREQ(assigned.GetCommandName(), "");
}

class GUIEventManagerTest : public testing::Test
{
protected:
    // Some tests leave events queued; without this they would show up in the next test's counts.
    void TearDown() override { queue.Clear(); }
    GUIEventManager& queue = GetGUIEventManager();
};

TEST_F(GUIEventManagerTest, EventsComeOutInOrderAndNeverQueuedTypesAreDropped)
{
    // Types 11 and 16 are refused on entry, so 5 of the 7 events are queued.
    for (int32_t type : {0, 11, 1, 16, 2, 3, 12})
        queue.QueueEvent(MakeEvent(type));
    ASSERT_EQ(queue.GetEventCount(), 5);

    GUIEvent out;
    for (int32_t type : {0, 1, 2, 3, 12})
    {
        ASSERT_TRUE(queue.PopEvent(out));
        EXPECT_EQ(out.type, type);
        EXPECT_EQ(out.button, type * 10);
    }
    EXPECT_EQ(queue.GetEventCount(), 0);

    out.SetCommandName("Kept");
    // Popping from an empty queue reports false and leaves the caller's event as it was.
    EXPECT_FALSE(queue.PopEvent(out));
    EXPECT_EQ(out.type, 12);
    EXPECT_STREQ(out.GetCommandName(), "Kept");
}

TEST_F(GUIEventManagerTest, QueuedEventsKeepTheirOwnTextThroughPopRemoveAndClear)
{
    GUIEvent event = MakeEvent(GUIEvent::kMouseDown, 0, "Submit");
    queue.QueueEvent(event);
    queue.QueueEvent(MakeEvent(GUIEvent::kMouseUp, 0, "Cancel"));
    queue.QueueEvent(MakeEvent(GUIEvent::kMouseDrag, 0, "Drag"));
    event.SetCommandName("Other");
    EXPECT_STREQ(queue.GetEvent(0).GetCommandName(), "Submit");

    GUIEvent out;
    ASSERT_TRUE(queue.PopEvent(out));
    EXPECT_STREQ(out.GetCommandName(), "Submit");

    // "Submit" has been popped, so index 0 is now "Cancel" and only "Drag" stays.
    queue.RemoveEvent(0);
    ASSERT_EQ(queue.GetEventCount(), 1);
    EXPECT_STREQ(queue.GetEvent(0).GetCommandName(), "Drag");
    queue.Clear();
    EXPECT_EQ(queue.GetEventCount(), 0);
    EXPECT_STREQ(out.GetCommandName(), "Submit");
}

TEST_F(GUIEventManagerTest, RemovalKeepsTheOrderOfTheRest)
{
    for (int32_t type : {0, 1, 2, 3})
        queue.QueueEvent(MakeEvent(type));
    queue.RemoveEvent(1);
    // Indices shift after each removal: 0 1 2 3 becomes 0 2 3, so index 2 now means type 3.
    queue.RemoveEvent(2);
    ASSERT_EQ(queue.GetEventCount(), 2);
    EXPECT_EQ(queue.GetEvent(0).type, 0);
    EXPECT_EQ(queue.GetEvent(1).type, 2);
}

TEST_F(GUIEventManagerTest, LastEventForADisplayIsTheMostRecentlyQueued)
{
    queue.QueueEvent(MakeEvent(GUIEvent::kMouseDown, 0));
    queue.QueueEvent(MakeEvent(GUIEvent::kMouseMove, 1));
    queue.QueueEvent(MakeEvent(GUIEvent::kMouseUp, 0));
    const GUIEvent* last = queue.GetLastEventForDisplay(0);
    ASSERT_NE(last, nullptr);
    // The result points into the queue itself, so it is compared by address.
    EXPECT_EQ(last, &queue.GetEvent(2));
    EXPECT_EQ(queue.GetLastEventForDisplay(1), &queue.GetEvent(1));
    EXPECT_EQ(queue.GetLastEventForDisplay(2), nullptr);
}

TEST_F(GUIEventManagerTest, ThereIsOneQueue)
{
    queue.QueueEvent(MakeEvent(GUIEvent::kMouseDown));
    EXPECT_EQ(&GetGUIEventManager(), &queue);
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 1);
}
