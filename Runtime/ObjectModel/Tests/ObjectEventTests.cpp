/*
 * Registers small listeners on one object and reads the order of their calls from a shared log. A
 * call adds the listener's letter and the event number, so "B0" means that B heard event 0. The
 * fixture creates the object before a test and destroys it afterwards, while the listeners are
 * still alive.
 */
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Listener
{
    std::string* log;
    char name;
    bool removeSelf = false;
};

void Record(void* userData, Object* object, int eventType)
{
    // The user data pointer is the listener itself, which lets one callback serve several
    // listeners.
    Listener* listener = static_cast<Listener*>(userData);
    *listener->log += listener->name;
    *listener->log += char('0' + eventType);
    // Removes the entry that is being called right now, so the invoking loop has to survive a
    // change to its own list.
    if (listener->removeSelf)
        object->RemoveEvent(&Record, userData);
}

void Other(void*, Object*, int) { }

class ObjectEvents : public testing::Test
{
protected:
    void SetUp() override { object = CreateTestObject<stand_in::Transform>(); }
    void TearDown() override { DestroyObjectNow(object); }

    Object* object = nullptr;
    std::string log;
    // Members, so they outlive the object's destroy event in TearDown.
    Listener a {&log, 'A'};
    Listener b {&log, 'B'};
    Listener c {&log, 'C'};
};

TEST_F(ObjectEvents, NewestListenerHearsFirst)
{
    object->AddEvent(&Record, &a);
    object->AddEvent(&Record, &b);
    object->InvokeEvent(kObjectEventBecameVisible);
    EXPECT_EQ(log, "B0A0");
}

TEST_F(ObjectEvents, AListenerMayRemoveItselfWhileCalled)
{
    b.removeSelf = true;
    object->AddEvent(&Record, &a);
    object->AddEvent(&Record, &b);
    object->AddEvent(&Record, &c);
    object->InvokeEvent(kObjectEventBecameInvisible);
    object->InvokeEvent(kObjectEventBecameVisible);
    // B still hears event 1, in which it removes itself, and A after it is not skipped; event 0
    // then reaches C and A only.
    EXPECT_EQ(log, "C1B1A1C0A0");
    EXPECT_FALSE(object->HasEvent(&Record, &b));
}

TEST_F(ObjectEvents, RemovalNeedsBothCallbackAndUserData)
{
    object->AddEvent(&Record, &a);
    object->AddEvent(&Record, &a);

    // Two near misses, one with the wrong user data and one with the wrong callback, must leave
    // both entries in place.
    object->RemoveEvent(&Record, &b);
    object->RemoveEvent(&Other, &a);
    EXPECT_TRUE(object->HasEvent(&Record, &a));

    // Each removal takes one entry of a listener added twice.
    object->RemoveEvent(&Record, &a);
    EXPECT_TRUE(object->HasEvent(&Record, &a));
    object->RemoveEvent(&Record, &a);
    EXPECT_FALSE(object->HasEvent(&Record, &a));
    object->InvokeEvent(kObjectEventBecameVisible);
    EXPECT_EQ(log, "");
}
} // namespace
