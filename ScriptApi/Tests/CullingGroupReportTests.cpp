// The native culling group reporting to its script object, and its release from the script side.
#include "Runtime/Cameras/Culling/CullingGroup.h"
#include "Runtime/Cameras/Culling/CullingGroupManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Player/ProgramModules.h"
#include "ScriptApi/EngineCallbacks/CullingGroup.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <thread>
#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace CullingGroupReportCases
{
using ScriptGroup = RadirEngine::CullingGroup;

// Plain copy of the three event fields; the defaulted comparison lets a test compare a whole list
// of reports, order included.
struct Heard
{
    int32_t index;
    uint8_t previous;
    uint8_t current;
    bool operator==(const Heard&) const = default;
};
// Kept at file scope because the handler is a bare function pointer with no room for a test's own
// state. SetUp empties it, so reports from one test don't reach the next.
std::vector<Heard> s_Heard;

void Record(managed::Object*, RadirEngine::CullingGroupEvent event)
{
    s_Heard.push_back({event.m_Index, event.m_PrevState, event.m_ThisState});
}

constexpr int32_t kCamera = 4242;

// Joins a native culling group to a script group whose handler records into s_Heard. Tests move
// spheres or change the camera, call Cull and read the list straight afterwards, since the reports
// arrive before Cull returns.
class CullingGroupReports : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // The cameras' module installs the release the script side's Dispose calls.
        RunProgramModuleRegistrations();
        s_Heard.clear();
        m_Script = ScriptApiTests::Unbound<ScriptGroup>();
        auto* handler = ScriptApiTests::Unbound<RadirEngine::CullingStateChanged>();
        handler->function = reinterpret_cast<void*>(&Record);
        handler->target = m_Script;
        m_Script->onStateChanged = handler;
        // The script object must exist first, because the native group is created with a pinned
        // handle to it. The next line stores the native pointer on the script side, so each half
        // can reach the other.
        m_Group = CreateCullingGroup(ScriptingGCHandleNewPinned(m_Script));
        m_Script->m_Ptr = m_Group;
        m_Group->SetTargetCamera(kCamera);
        // One plane: whatever lies in front of z = 0 is visible.
        const Plane front {Vector3f(0.0f, 0.0f, 1.0f), 0.0f};
        SetCullingPlanes(m_Parameters, &front, 1);
    }
    void TearDown() override
    {
        // Tests that dispose or finalise the group leave a null pointer behind, and then nothing
        // remains to be released.
        if (m_Script->m_Ptr != nullptr)
            m_Script->Dispose();
        BindingTest::TearDown();
    }
    void Cull(int32_t camera = kCamera)
    {
        CullingOutput output;
        EvaluateCullingGroups(*GetCullingGroupManagerPtr(), m_Parameters, camera, output, output.results);
    }

    ScriptGroup* m_Script = nullptr;
    CullingGroup* m_Group = nullptr;
    SceneCullingParameters m_Parameters;
};

TEST_F(CullingGroupReports, BecomingVisibleIsReportedInTheFirstCallBecomingInvisibleInTheSecond)
{
    // Centre and radius of each sphere. The group reads this array again at each cull: the edits
    // below take effect without another SetBoundingSpheres, so the array must outlive the culls.
    float4 spheres[] = {{0.0f, 0.0f, 5.0f, 1.0f}, {0.0f, 0.0f, -5.0f, 1.0f}};
    m_Group->SetBoundingSpheres(spheres, 2);
    Cull();
    // Sphere 0 goes from state 0 to 0x80 on becoming visible. Sphere 1 lies wholly behind the
    // plane, starts at 0 and stays there, so it has no entry.
    EXPECT_EQ(s_Heard, (std::vector<Heard> {{0, 0, 0x80}}));

    s_Heard.clear();
    Cull();
    EXPECT_TRUE(s_Heard.empty()) << "no change, nothing heard";

    // Sphere 0 leaves the view and sphere 1 enters it: the newly visible one comes first.
    spheres[0][2] = -5.0f;
    // By index alone sphere 0 would be reported first; the expected order shows that newly visible
    // spheres are delivered ahead of newly hidden ones.
    spheres[1][2] = 5.0f;
    Cull();
    EXPECT_EQ(s_Heard, (std::vector<Heard> {{1, 0, 0x80}, {0, 0x80, 0}}));

    s_Heard.clear();
    // Sphere 1 was visible, so a cull for the group's own camera would report this move. The empty
    // list is thus due to the camera and not to a lack of change.
    spheres[1][2] = -5.0f;
    Cull(kCamera + 1);
    EXPECT_TRUE(s_Heard.empty()) << "another camera's cull reports nothing";
}

TEST_F(CullingGroupReports, DisposeDestroysTheNativeGroup)
{
    CullingGroupManager& manager = *GetCullingGroupManagerPtr();
    // Counted before and compared as a difference, so other registered groups don't matter.
    const size_t registered = manager.GetCullingGroups().size();
    m_Script->Dispose();
    EXPECT_EQ(manager.GetCullingGroups().size(), registered - 1);
    EXPECT_EQ(m_Script->m_Ptr, nullptr);
}

TEST_F(CullingGroupReports, AGroupFinalisedOffTheMainThreadIsDestroyedOnIt)
{
    CullingGroupManager& manager = *GetCullingGroupManagerPtr();
    const size_t registered = manager.GetCullingGroups().size();
    {
        BindingTests::LogEntries log;
        std::thread finalizer([this] { m_Script->Finalize(); });
        // Joining first means that the finalizer is done before the log and the group count are
        // read.
        finalizer.join();
        EXPECT_TRUE(log.Contains("Culling group was not disposed. You have to call Dispose explicitly from the main "
                                 "thread. This will likely result in a crash."));
    }
    EXPECT_EQ(manager.GetCullingGroups().size(), registered) << "still alive off the main thread";
    // The script side lets go of its pointer at once, although the native group still exists. That
    // also keeps TearDown from disposing it a second time.
    EXPECT_EQ(m_Script->m_Ptr, nullptr);
    // Runs the queued release on this thread, which is what finally removes the group.
    GetBackgroundJobQueue().ExecuteMainThreadJobs();
    EXPECT_EQ(manager.GetCullingGroups().size(), registered - 1) << "destroyed on the main thread";
}
} // namespace CullingGroupReportCases
