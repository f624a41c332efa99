#pragma once

#include "Game/Play/Level/ZoneFlagSensor.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Game/Play/Runner/JumpController.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Play/Runner/SwitchBoost.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
// Decides when the run ends. An untagged surface kills at once; a surface of the other colour
// kills once `contactGrace` runs out unless the colour matches by then; a switch that leaves the
// runner on a surface it no longer matches kills after `switchGrace` unless it leaves or finds a
// matching one; two tags at once kill; so does falling below y 0. At most one death per fixed
// step. It also owns the gravity scale, the zone flags and the respawn pause.
struct RunnerController : RadirEngine::MonoBehaviour
{
    enum RunModes : int32_t
    {
        kNotStarted = 0,
        kRunning = 1,
        kDead = 2,
        kFinished = 3,
    };
    static constexpr float kRespawnPause = 0.15f;

    using Handler = RadirEngine::Events::EventAction<>;
    // (sender, event arguments); the arguments carry nothing.
    using DiedHandler = RadirEngine::Events::EventAction<managed::Object*, managed::Object*>;

    DeathBurst* deathBurst;
    ZoneFlagSensor* zoneSensor;
    RadirEngine::GameObject* body;
    float contactGrace;
    float switchGrace;
    RunnerColourMode* colourMode;
    ContactTracker* contacts;
    RunSpeedController* runSpeed;
    JumpController* jump;
    RadirEngine::Rigidbody2D* body2D;
    RadirEngine::Transform* cachedTransform;
    float gravityScale;
    SwitchBoost* boost;
    int32_t runMode;
    int32_t pendingMode;
    float contactGraceTimer;
    float switchGraceTimer;
    bool diedThisStep;
    Handler* Respawned;
    DiedHandler* Died;
    Handler* Boosted;
    bool hasSwitched;
    managed::IEnumerator* respawnRoutine;

    void Construct();
    int32_t RunMode() const { return runMode; }
    void SetRunMode(int32_t mode);
    bool get_HasSwitched() const { return hasSwitched; }
    void set_HasSwitched(bool value) { hasSwitched = value; }
    void SetPosition(RadirEngine::Vector3 position);
    void SetColourMode(int32_t mode);
    // `mode` 0 keeps the current colour mode; a running contact grace ends.
    void RespawnAt(int32_t mode, RadirEngine::Vector3 position);
    void add_Died(DiedHandler* handler);
    void remove_Died(DiedHandler* handler);
    void add_Respawned(Handler* handler);
    void remove_Respawned(Handler* handler);
    void add_Boosted(Handler* handler);
    void remove_Boosted(Handler* handler);

    void Start();
    void FixedUpdate();

    // Handlers of the collaborators' events.
    void OnTap();
    void OnFlagsChanged(int32_t flags);
    void OnModeChanged(int32_t mode, bool programmatic);
    void OnContactAdded(ContactRecord* record, int32_t count, RadirEngine::Vector2 velocity);
    void OnContactsLost();
    void OnMixedContacts();
    void OnBoostFired();

    // The respawn sequence's steps, run by `RunnerRespawn`.
    void FreezeForRespawn();
    void MatchRespawnMode(int32_t mode);
    void ResumeAfterRespawn();

private:
    // `rule` names the death rule that fired, for the play summary.
    void Die(RadirEngine::Vector3 normal, const char* rule);
    void DieAtContact(const char* rule);
    void FindParts();
    void Connect();
    void StopRun();
};
RADIR_MANAGED_TYPE(RunnerController);

// The respawn pause: freeze, wait for the frame's end, match the colour, wait 0.15 s of game
// time, resume.
struct RunnerRespawn : managed::Object
{
    RunnerController* owner;
    int32_t mode;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(RunnerRespawn);
} // namespace Game
