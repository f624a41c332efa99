/*
 * Sends a probe event to objects in small hierarchies and checks which handlers run, what the
 * dispatcher returns and what it raises. The fixture wraps the probe's static Execute method in an
 * event function that the tests pass to the dispatcher. Handlers write their object's name to the
 * shared widget log, so the log shows who was reached and in what order. The upward variants are
 * checked by the object they return as well as by the log.
 */
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::EventDispatch;
using RadirEngine::UI::EventFunction;
using WidgetsTests::IProbeHandler;
using WidgetsTests::ProbeHandler;
using Log = std::vector<std::string>;

class Dispatching : public WidgetsTests::EventSystemTest
{
protected:
    void SetUp() override
    {
        EventSystemTest::SetUp();
        // The lookup asks for a static method with two parameters, so the delegate has no target
        // object and null is passed in its place.
        m_Function = EventFunction<IProbeHandler>::Create(
            nullptr, managed::ClassOf<ProbeHandler>()->FindMethod("Execute", 2, managed::kSearchStaticOnly));
        // Shared through a static so that a handler can start a dispatch of its own from inside
        // Execute. TearDown clears it, since the static outlives the test.
        ProbeHandler::s_Function = m_Function;
    }
    void TearDown() override
    {
        ProbeHandler::s_Function = nullptr;
        EventSystemTest::TearDown();
    }

    ProbeHandler* AddHandler(Radir::GameObject& gameObject) { return Add<ProbeHandler>(gameObject); }

    EventFunction<IProbeHandler>* m_Function = nullptr;
};

TEST_F(Dispatching, AThrowingHandlerDoesNotStopTheNextAndDisabledOrInactiveOnesGetNothing)
{
    Radir::GameObject& target = NewObject("target");
    // The throwing handler is added first, so the second note in the log shows that dispatch went
    // on after the exception.
    AddHandler(target)->raises = true;
    AddHandler(target);
    bool dispatched = false;
    std::vector<std::string> logged;
    {
        BindingTests::LogEntries entries;
        dispatched = EventDispatch::Dispatch<IProbeHandler>(Wrapper(target), nullptr, m_Function);
        // The messages are copied while the capture is still in scope, and the checks below work
        // on the copies.
        for (const auto& entry : BindingTests::LogEntries::Entries())
            logged.push_back(entry.message);
    }
    // A handler that throws still counts as reached. Both notes are present, so the first handler
    // logged its name before it raised.
    EXPECT_TRUE(dispatched);
    EXPECT_EQ(TakeLog(), (Log {"target", "target"}));
    ASSERT_EQ(logged.size(), 1u) << "the error is logged";
    EXPECT_NE(logged[0].find("handler failed"), std::string::npos) << logged[0];

    Radir::GameObject& disabled = NewObject("disabled");
    ProbeHandler* handler = AddHandler(disabled);
    SetEnabled(handler, false);
    EXPECT_FALSE(EventDispatch::Dispatch<IProbeHandler>(Wrapper(disabled), nullptr, m_Function));
    EXPECT_FALSE(EventDispatch::HasHandler<IProbeHandler>(Wrapper(disabled)));

    // The two handlers that ran a moment ago are still enabled, so the inactive object alone
    // accounts for the refusal.
    target.SetActive(false);
    EXPECT_FALSE(EventDispatch::Dispatch<IProbeHandler>(Wrapper(target), nullptr, m_Function));
    EXPECT_EQ(TakeLog(), Log {});
    EXPECT_FALSE(EventDispatch::Dispatch<IProbeHandler>(nullptr, nullptr, m_Function));
}

TEST_F(Dispatching, TheUpwardWalkStopsAtTheNearestObjectWithAHandler)
{
    Radir::GameObject& top = NewObject("top");
    Radir::GameObject& mid = NewObject("mid", &top);
    Radir::GameObject& leaf = NewObject("leaf", &mid);
    AddHandler(top);
    AddHandler(mid);
    // The leaf has no handler and is passed over. The walk ends at "mid", so "top" gets nothing
    // although it has a handler too.
    EXPECT_EQ(EventDispatch::DispatchUpward<IProbeHandler>(Wrapper(leaf), nullptr, m_Function), Wrapper(mid));
    EXPECT_EQ(TakeLog(), (Log {"mid"}));
    EXPECT_EQ(EventDispatch::FindHandlerUpward<IProbeHandler>(Wrapper(leaf)), Wrapper(mid));
    EXPECT_EQ(EventDispatch::FindHandlerUpward<IProbeHandler>(Wrapper(top)), Wrapper(top)) << "the root itself";
    EXPECT_EQ(EventDispatch::FindHandlerUpward<IProbeHandler>(nullptr), nullptr);
    Radir::GameObject& lone = NewObject("lone");
    // With no handler on the object and no parent to try, the walk runs out and answers null.
    EXPECT_EQ(EventDispatch::DispatchUpward<IProbeHandler>(Wrapper(lone), nullptr, m_Function), nullptr);
}

// A handler that dispatches upward from elsewhere must not change the chain its own upward walk
// reads: the outer walk still answers the object whose handler ran.
TEST_F(Dispatching, ANestedUpwardDispatchLeavesTheOuterChainAlone)
{
    Radir::GameObject& top = NewObject("top");
    Radir::GameObject& mid = NewObject("mid", &top);
    Radir::GameObject& leaf = NewObject("leaf", &mid);
    Radir::GameObject& otherTop = NewObject("otherTop");
    Radir::GameObject& other = NewObject("other", &otherTop);
    AddHandler(otherTop);
    // While handling the event, "mid" starts a second upward walk from "other", which ends at
    // "otherTop".
    AddHandler(mid)->nestedRoot = Wrapper(other);
    EXPECT_EQ(EventDispatch::DispatchUpward<IProbeHandler>(Wrapper(leaf), nullptr, m_Function), Wrapper(mid));
    // The inner note comes first because the handler on "mid" runs its nested dispatch before it
    // logs its own name.
    EXPECT_EQ(TakeLog(), (Log {"otherTop", "mid"}));
    (void)top;
}

TEST_F(Dispatching, EventDataOfAnotherKindAndMissingListsRaise)
{
    auto* data = managed::New<WidgetsTests::PoolItem>();
    EXPECT_EQ(EventDispatch::CheckEventData<WidgetsTests::PoolItem>(data), data);
    auto raised = ScriptApiTests::CatchManaged([&] { EventDispatch::CheckEventData<ProbeHandler>(data); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    // The message gives the full name of the type passed in, but the short name of the type
    // expected.
    EXPECT_EQ(raised.message, "Invalid type: WidgetsTests.PoolItem passed to event expecting ProbeHandler");
    // Missing data is told apart from data of the wrong type: null raises a null reference error,
    // not the argument error above.
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { EventDispatch::CheckEventData<ProbeHandler>(nullptr); }).className,
        "System.NullReferenceException");
    Radir::GameObject& target = NewObject("target");
    // The caller has to supply the list to fill. A null list raises even though the target is
    // valid and has no handlers.
    EXPECT_EQ(
        ScriptApiTests::CatchManaged([&] { EventDispatch::CollectHandlers<IProbeHandler>(Wrapper(target), nullptr); })
            .className,
        "System.ArgumentNullException");
}
} // namespace
