#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Serialization/Tests/StubWWW.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Web/WWW.h"

#include "Runtime/Player/Tests/PlayerFrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Real frames; each test's host yields the script request from its routine.
class WWWYieldFrames : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        ScriptApiTests::BehaviourLog().clear();
        ScriptApiTests::CoroutineHost::s_StartInUpdate = nullptr;
        m_Frames.emplace();
        s_Request = new StubWWW;
        s_Script = ScriptApiTests::Unbound<RadirEngine::WWW>();
        s_Script->m_Ptr = static_cast<WWW*>(s_Request);
    }

    void TearDown() override
    {
        m_Frames.reset();
        s_Script->m_Ptr = nullptr;
        s_Request->Release();
        s_Script = nullptr;
        BindingTest::TearDown();
    }

    ScriptApiTests::CoroutineHost& AddHost()
    {
        Radir::GameObject& gameObject = m_Frames->NewObject("host");
        CoreString error;
        ScriptingClassPtr klass = ScriptingClassFromName("", "", "CoroutineHost");
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        // The routine yields the script request once.
        ScriptApiTests::CoroutineHost::s_StartInUpdate
            = [] { return static_cast<managed::Object*>(ScriptApiTests::RoutineProbe::New(7, 1, s_Script)); };
        return *static_cast<ScriptApiTests::CoroutineHost*>(behaviour->GetInstance());
    }

    static bool Logged(const std::string& entry)
    {
        const std::vector<std::string>& log = ScriptApiTests::BehaviourLog();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    static std::string Frame(int offset) { return "@" + std::to_string(RadirEngine::Time::get_frameCount() + offset); }

    std::optional<PlayerFrameDriver> m_Frames;
    static inline StubWWW* s_Request = nullptr;
    static inline RadirEngine::WWW* s_Script = nullptr;
};
} // namespace

TEST_F(WWWYieldFrames, ResumesAfterUpdateInTheFrameThatFindsTheRequestDone)
{
    AddHost();
    m_Frames->Frame();
    ASSERT_TRUE(Logged("step7:0" + Frame(0)));
    m_Frames->Frame();
    m_Frames->Frame();
    EXPECT_FALSE(Logged("step7:1" + Frame(0)));
    // The script object's reference and the wait's.
    EXPECT_EQ(s_Request->GetRefCount(), 2);

    s_Request->done = true;
    m_Frames->Frame();
    const std::vector<std::string>& log = ScriptApiTests::BehaviourLog();
    const auto resumed = std::find(log.begin(), log.end(), "step7:1" + Frame(0));
    ASSERT_NE(resumed, log.end()) << testing::PrintToString(log);
    EXPECT_EQ(*(resumed - 1), "update" + Frame(0));
    EXPECT_EQ(s_Request->GetRefCount(), 1);
}

TEST_F(WWWYieldFrames, StoppingAllCoroutinesDropsTheWait)
{
    ScriptApiTests::CoroutineHost& host = AddHost();
    m_Frames->Frame();
    EXPECT_EQ(s_Request->GetRefCount(), 2);
    host.StopAllCoroutines();
    EXPECT_EQ(s_Request->GetRefCount(), 1);
    s_Request->done = true;
    m_Frames->Frame();
    EXPECT_FALSE(Logged("step7:1" + Frame(0)));
}

// A disposed request has no native part: the coroutine is never resumed.
TEST_F(WWWYieldFrames, ADisposedRequestNeverResumes)
{
    s_Script->m_Ptr = nullptr;
    AddHost();
    m_Frames->Frame();
    m_Frames->Frame();
    m_Frames->Frame();
    EXPECT_FALSE(Logged("step7:1" + Frame(0)));
    EXPECT_FALSE(Logged("step7:1" + Frame(-1)));
    s_Script->m_Ptr = static_cast<WWW*>(s_Request);
}
