/*
 * Supplies the shared fixture with which particle tests build systems and drive time by hand.
 * Setup captures the log, installs a fresh time manager and creates one stopped system; teardown
 * undoes this in an order that leaves no slot pointing at a destroyed object. Tests then either
 * run one system's update stages directly or step the clock and go through the player-loop hooks.
 */
#include "Runtime/Particles/Tests/ParticleSimulationTest.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"

#include <algorithm>

namespace
{
void RecordParticleMessage(const char* message, const char*, int, bool)
{
    ParticleSimulationTest::Messages().emplace_back(message);
}
} // namespace

std::vector<std::string>& ParticleSimulationTest::Messages()
{
    // The log callback is a free function with no fixture pointer, so the list is shared by the
    // whole process and SetUp has to clear it.
    static std::vector<std::string> messages;
    return messages;
}

int ParticleSimulationTest::CountMessages(const std::string& text)
{
    return int(std::count_if(Messages().begin(), Messages().end(),
        [&](const std::string& message) { return message.find(text) != std::string::npos; }));
}

void ParticleSimulationTest::SetUp()
{
    Messages().clear();
    GetGlobalCallbacks().logMessage.Register(&RecordParticleMessage);
    m_Time = static_cast<TimeManager*>(
        Object::CreateByClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Time->Reset();
    SetGameManager(kTimeManagerSlot, m_Time);
    m_System = &NewSystem("Effect");
}

void ParticleSimulationTest::TearDown()
{
    // Newest first: a test may have parented later objects under earlier ones.
    for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        DestroyObjectWithChecks(*it, true);
    m_GameObjects.clear();
    SetGameManager(kTimeManagerSlot, nullptr);
    DestroyObjectNow(m_Time);
    GetGlobalCallbacks().logMessage.Unregister(&RecordParticleMessage);
}

ParticleSystem& ParticleSimulationTest::NewSystem(const char* name)
{
    Radir::GameObject& gameObject = NewParticleGameObject(name);
    // Recorded before the component is added, so TearDown destroys the object even when adding
    // fails.
    m_GameObjects.push_back(&gameObject);
    CoreString error;
    auto* system = static_cast<ParticleSystem*>(AddComponent(gameObject, ParticleSystem::kClassID, nullptr, &error));
    EXPECT_NE(system, nullptr) << error.c_str();
    // Back to the constructed, stopped state whatever playing on awake did.
    ParticleSystemRunState& state = system->GetRunState();
    state = ParticleSystemRunState();
    RemovePlayingParticleSystem(*system);
    system->ClearParticles();
    system->GetShapeModule().enabled = false;
    // The seed must be set before the two ResetSeed calls, which restart the modules' generators
    // from the parameters and make every run draw the same numbers.
    system->GetParameters().randomSeed = 1;
    system->GetInitialModule().ResetSeed(system->GetParameters());
    system->GetEmissionModule().ResetSeed(system->GetParameters());
    return *system;
}

void ParticleSimulationTest::Update(ParticleSystem& system, float dt)
{
    system.PrepareUpdate(dt);
    system.Step(system.GetParticles(), false, false, 0, dt);
    system.FinishUpdate();
}

void ParticleSimulationTest::StepClock(float dt)
{
    m_Time->SetTimeScale(dt == 0.0f ? 0.0f : 1.0f);
    // The frame rate is a whole number: a dt of 0.1 gives 10 and 0.02 gives 50, but 0.03 gives 33,
    // a frame slightly longer than asked. A dt of 0 cannot be inverted, so it takes a fixed rate
    // while the zero time scale holds the clock.
    m_Time->SetCaptureFramerate(dt == 0.0f ? 10 : int(1.0f / dt + 0.5f));
    m_Time->Update();
}

void ParticleSimulationTest::Frame(float dt)
{
    StepClock(dt);
    GetPlayerLoopHooks().ParticlesUpdate();
    GetPlayerLoopHooks().ParticlesComplete();
}
