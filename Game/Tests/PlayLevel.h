#pragma once

#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "Game/Tests/LevelBuilder.h"
#include "Platform/AppKit/Touch.h"
#include "ScriptApi/Particles/ParticleSystemEmitParams.h"

#include <string>
#include <vector>

namespace GameTests
{
// A small level on the real 2D physics, stepped in player-loop frames of one 0.02 s fixed step
// each, with touches injected through the touch table (a 100 x 200 point view on the 200 x 400
// pixel screen). The runner's deaths are noted "died:RunnerController" in the game log.
class PlayLevelTest : public GameTest, public LevelBuilder
{
public:
    // How often the game log holds the entry.
    static int Logged(const std::string& entry);
    // The overrides of each emission with parameters since the test began, oldest first.
    static std::vector<RadirEngine::ParticleSystemEmitParams>& EmittedParams();

protected:
    void SetUp() override;
    void TearDown() override;

    Runner MakeRunner(float x, float y, float acceleration = 0.0f);

    // Frames of 0.02 s, one fixed step each; the touch table is read before each.
    void Frames(int count = 1);
    // A finger going down at the pixel position (y up), held until `Lift`.
    PlatformTouchRef Press(float x, float y);
    void Lift(const PlatformTouchRef& touch);

    // Natives under the effect calls' internal-call names (the particle and animation modules
    // come later): each notes "emit:<count>", "animation:play" or "trigger:<name>" in the game
    // log. Once per process, before the first call resolves.
    static void RegisterEffectRecorders();

    PlatformView m_View {100.0f, 200.0f, true};
    double m_TouchClock = 1.0;
    std::vector<PlatformTouchRef> m_Down;
};
} // namespace GameTests
