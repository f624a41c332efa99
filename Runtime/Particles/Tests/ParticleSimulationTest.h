#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TimeManager;

// A particle system on an active game object, a time manager with its default fixed step (0.02)
// and the log's messages captured. The system starts stopped, with an empty store and no shape,
// so tests call its update stages directly with their own delta times.
class ParticleSimulationTest : public testing::Test
{
public:
    static std::vector<std::string>& Messages();
    static int CountMessages(const std::string& text);

protected:
    void SetUp() override;
    void TearDown() override;

    // A stopped system on its own game object.
    ParticleSystem& NewSystem(const char* name);
    // One update of dt as the frame's job would run it: preparation, step, finish.
    void Update(ParticleSystem& system, float dt);
    // Steps the time manager's clock by dt (0 pauses it).
    void StepClock(float dt);
    // One player-loop frame of dt through the particle update and completion hooks.
    void Frame(float dt);

    ParticleSystem* m_System = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<Radir::GameObject*> m_GameObjects;
};
