/*
 * Calls the engine's registered script entry points the way managed code would, through function
 * pointers looked up by name, and checks what they do to a particle system. The script runtime is
 * started once for the suite and shared by its tests, so Call works only between suite setup and
 * teardown. Raised turns a thrown managed exception into its class name, so the tests can compare
 * outcomes as strings. LeaveJobsPending puts the manager into the state with an unsynced update,
 * and the tests then read jobsPending to see whether a call synced first.
 */
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Particles/ParticleEmitParams.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/ParticleUpdateJobs.h"
#include "Runtime/Particles/Tests/ParticleScriptingStart.h"
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The four internal calls, reached by their registered names on a running script runtime.
class ParticleSystemBindingCallsTests : public ParticleSimulationTest
{
public:
    static void SetUpTestSuite()
    {
        s_Scripts = StartParticleScripting();
        ASSERT_NE(s_Scripts, nullptr);
    }
    static void TearDownTestSuite()
    {
        ShutdownParticleScripting(s_Scripts);
        s_Scripts = nullptr;
    }

protected:
    template<class Function> static Function Call(const char* name)
    {
        void* function = managed::InternalCalls::Resolve(name);
        // A failed lookup is only recorded here, not fatal: the null pointer is still returned and
        // calling it would crash, so the name is printed to tell which registration is absent.
        EXPECT_NE(function, nullptr) << name;
        return reinterpret_cast<Function>(function);
    }
    // The managed exception's class name the call raised; empty when none.
    template<class F> static std::string Raised(F&& call)
    {
        // Only managed exceptions are translated; any other C++ exception passes through and fails
        // the test.
        try
        {
            call();
        }
        catch (const managed::ThrownException& thrown)
        {
            return static_cast<const managed::Exception*>(thrown.GetException())->GetClass()->GetFullName();
        }
        return "";
    }
    // Leaves the system with a finished update still to sync.
    void LeaveJobsPending(ParticleSystem& system)
    {
        system.GetEmissionModule().rate = MinMaxCurve(100.0f);
        system.Play(true);
        StepClock(0.1f);
        // Runs the particle update hook by hand after the clock has moved 0.1, which schedules the
        // jobs without the later step that would sync them.
        GetPlayerLoopHooks().ParticlesUpdate();
        // A fatal assertion returns from this helper only, so the calling test goes on even when
        // no jobs were left pending.
        ASSERT_TRUE(GetParticleSystemManager()->jobsPending);
    }

    using SetEnabledCall = void (*)(ScriptingObjectPtr, bool);
    using PlayCall = bool (*)(ScriptingObjectPtr);
    using EmitCall = void (*)(ScriptingObjectPtr, int32_t);
    using IsAliveCall = bool (*)(ScriptingObjectPtr);
    using EmitParamsCall = void (*)(ScriptingObjectPtr, ParticleEmitParams*, int32_t);
    static constexpr const char* kSetEnabled = "RadirEngine.ParticleSystem/EmissionModule::SetEnabled";
    static constexpr const char* kPlay = "RadirEngine.ParticleSystem::Internal_Play";
    static constexpr const char* kEmit = "RadirEngine.ParticleSystem::INTERNAL_CALL_Emit";
    static constexpr const char* kIsAlive = "RadirEngine.ParticleSystem::Internal_IsAlive";
    static constexpr const char* kEmitParams = "RadirEngine.ParticleSystem::Internal_Emit";

private:
    static inline MonoManager* s_Scripts = nullptr;
};
} // namespace

TEST_F(ParticleSystemBindingCallsTests, ADestroyedSystemRaisesExceptOnSwitchingEmission)
{
    ParticleSystem& doomed = NewSystem("Doomed");
    ScriptingObjectPtr wrapper = GetManagedWrapper(&doomed);
    ASSERT_NE(wrapper, nullptr);
    DestroyObjectWithChecks(&doomed.GetGameObject(), true);
    // The new system's object was the last one on the fixture's list; it is gone already, so its
    // entry is removed to keep the fixture from using a dangling pointer.
    m_GameObjects.pop_back();

    const std::string nullReference = "System.NullReferenceException";
    // Switching emission accepts both a wrapper whose native object is destroyed and a plain null
    // without raising. Play and the two emit calls below raise NullReferenceException instead, so
    // the two behaviours must not be merged into one shared check.
    EXPECT_EQ(Raised([&] { Call<SetEnabledCall>(kSetEnabled)(wrapper, false); }), "");
    EXPECT_EQ(Raised([&] { Call<SetEnabledCall>(kSetEnabled)(nullptr, true); }), "");
    EXPECT_EQ(Raised([&] { Call<PlayCall>(kPlay)(wrapper); }), nullReference);
    EXPECT_EQ(Raised([&] { Call<EmitCall>(kEmit)(wrapper, 3); }), nullReference);
    ParticleEmitParams params;
    EXPECT_EQ(Raised([&] { Call<EmitParamsCall>(kEmitParams)(nullptr, &params, 3); }), nullReference);
}

TEST_F(ParticleSystemBindingCallsTests, PlayAnswersFalseSoTheScriptWalkVisitsEverySystem)
{
    ParticleSystem& system = *m_System;
    // False is the normal answer, not a failure: the next two checks show that the system did
    // start and took a place in the playing list, whose index is -1 for a system that is not in
    // it.
    EXPECT_FALSE(Call<PlayCall>(kPlay)(GetManagedWrapper(&system)));
    EXPECT_TRUE(system.GetRunState().playing);
    EXPECT_GE(system.m_PlayingIndex, 0);
}

// Alive while playing, stopping or holding particles; a stopped, empty system is not.
TEST_F(ParticleSystemBindingCallsTests, ASystemIsAliveWhilePlayingOrHoldingParticles)
{
    ParticleSystem& system = *m_System;
    ScriptingObjectPtr wrapper = GetManagedWrapper(&system);
    EXPECT_FALSE(Call<IsAliveCall>(kIsAlive)(wrapper)) << "constructed stopped";
    Call<EmitCall>(kEmit)(wrapper, 3);
    EXPECT_TRUE(Call<IsAliveCall>(kIsAlive)(wrapper)) << "a script emit makes it stopping, with particles";
    system.Clear(false, false); // a stopping system stops with its particles gone
    EXPECT_FALSE(Call<IsAliveCall>(kIsAlive)(wrapper));
    // Also plays the system again, so the next query has to answer true because it is playing and
    // must sync the pending update on the way.
    LeaveJobsPending(system);
    EXPECT_TRUE(Call<IsAliveCall>(kIsAlive)(wrapper)) << "playing";
    EXPECT_FALSE(GetParticleSystemManager()->jobsPending) << "synced first";
}

TEST_F(ParticleSystemBindingCallsTests, EveryCallSyncsTheJobsFirstEvenWhenItEmitsNothing)
{
    ParticleSystem& system = *m_System;
    ScriptingObjectPtr wrapper = GetManagedWrapper(&system);
    // Zero and a negative count both ask for no particles, yet the call still has to sync.
    for (int count : {0, -5})
    {
        LeaveJobsPending(system);
        Call<EmitCall>(kEmit)(wrapper, count);
        EXPECT_FALSE(GetParticleSystemManager()->jobsPending) << count;
        // With no job running, the count can be compared.
        const size_t synced = system.GetParticles().Count();
        // The first call already synced, and no update runs in between, so a changed count could
        // come only from this call.
        Call<EmitCall>(kEmit)(wrapper, count);
        EXPECT_EQ(system.GetParticles().Count(), synced) << count;
    }

    LeaveJobsPending(system);
    Call<SetEnabledCall>(kSetEnabled)(wrapper, false);
    EXPECT_FALSE(GetParticleSystemManager()->jobsPending);
    EXPECT_FALSE(system.GetEmissionModule().enabled);
    EXPECT_TRUE(system.GetRunState().proceduralDisabled);

    LeaveJobsPending(system);
    ParticleEmitParams params;
    // The position applies only because this flag says it was set.
    params.positionSet = true;
    params.particle.position = Vector3f(0.0f, 7.0f, 0.0f);
    Call<EmitParamsCall>(kEmitParams)(wrapper, &params, 2);
    EXPECT_FALSE(GetParticleSystemManager()->jobsPending);
    const ParticleStore& store = system.GetParticles();
    // Fatal on purpose: Count() is unsigned, so with fewer than two particles the indices below
    // would wrap to huge values.
    ASSERT_GE(store.Count(), 2u);
    EXPECT_EQ(store.position[store.Count() - 1].y, 7.0f) << "appended after the synced update's particles";
    EXPECT_EQ(store.position[store.Count() - 2].y, 7.0f);
}
