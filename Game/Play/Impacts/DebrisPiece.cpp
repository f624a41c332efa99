/*
 * Moves a pooled piece of debris by its own simulation and hands it back to the pool when its time
 * is up. OnEnable resets the state for each use, FixedUpdate advances position and velocity, and
 * Update draws, spins, ages and recycles the piece. Two clocks run side by side, the age since
 * activation and the time since landing; freezing stops only the age.
 */
#include "Game/Play/Impacts/DebrisPiece.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
void DebrisPiece::Construct()
{
    restTime = 1.0f;
    lifeTime = 0.3f;
    sinkTime = 0.5f;
}

void DebrisPiece::set_Position(Vector3 value)
{
    position = value;
    previousPosition = value;
}

void DebrisPiece::Awake()
{
    timeControl = TimeControl::get_Instance();
    if (SceneSetup::IsLive(freezeEvents))
    {
        using Handler = NotificationRelay::Handler;
        // Subscribed in Awake, which runs once per instance, so reuse from the pool does not add
        // the handlers again.
        freezeEvents->add_First(HandlerOf<Handler>(this, "Freeze", 0));
        freezeEvents->add_Second(HandlerOf<Handler>(this, "Unfreeze", 0));
    }
}

void DebrisPiece::OnEnable()
{
    // Velocity and spin are not reset here; a reused piece keeps the old ones until its spawner
    // sets them after activation.
    set_Position(get_transform()->get_position());
    floorHeight = kFloorHeight;
    age = 0.0f;
    landed = false;
}

void DebrisPiece::FixedUpdate()
{
    const float step = RadirEngine::Time::get_fixedDeltaTime();
    previousPosition = position;
    // The position moves by the velocity from before this step's gravity; swapping this line with
    // the next would change the arc.
    position = Vector3::op_Addition(position, Vector3::op_Multiply(velocity, step));
    velocity.y -= kGravity * step;
    if (position.y < floorHeight)
    {
        position.y = floorHeight;
        // Only a downward speed is turned round. Falling at -4 becomes 1.2 here and 1.08 after the
        // damping below, which also takes a tenth off the sideways and depth speeds.
        if (velocity.y < 0.0f)
            velocity.y *= kBounce;
        velocity = Vector3::op_Multiply(velocity, kFloorDamping);
        // The first touch alone starts the landing clock, so later bounces do not prolong the
        // rest.
        if (!landed)
        {
            landed = true;
            landedTime = 0.0f;
        }
    }
}

void DebrisPiece::Update()
{
    // Not clamped: a factor past 1 or below 0 extrapolates, which keeps the motion even when
    // frames and fixed steps drift apart.
    const float factor = SceneSetup::IsLive(timeControl) ? timeControl->InterpolationFactor() : 1.0f;
    RadirEngine::Transform* own = get_transform();
    own->set_position(Vector3::InterpolateUnclamped(previousPosition, position, factor));
    const float frameTime = RadirEngine::Time::get_deltaTime();
    own->RotateByEuler(Vector3::op_Multiply(angularVelocity, frameTime));
    if (landed)
    {
        landedTime += frameTime;
        // With the default times the floor drops from 0.02 to -0.1 after 1 second on the ground,
        // and the piece is recycled after 1.5.
        if (landedTime > restTime + sinkTime)
        {
            Recycle();
            // Leaving here keeps the age check below from recycling the same piece a second time
            // in this frame.
            return;
        }
        if (landedTime > restTime)
            floorHeight = kSinkFloorHeight;
    }
    // The age counts from activation, so a piece still in the air can end here; while it is
    // frozen, only the landing clock above can recycle the piece.
    if (!ageFrozen)
    {
        age += frameTime;
        if (age > lifeTime)
            Recycle();
    }
}

void DebrisPiece::Recycle()
{
    ObjectPoolManager::Recycle(get_gameObject());
}

RADIR_MANAGED_CLASS(DebrisPiece, RadirEngine::MonoBehaviour, kGameNamespace, "DebrisPiece")
{
    RADIR_FIELD(restTime);
    RADIR_FIELD(lifeTime);
    RADIR_FIELD(sinkTime);
    RADIR_FIELD(freezeEvents);
    RADIR_FIELD(position).Private();
    RADIR_FIELD(velocity).Private();
    RADIR_FIELD(previousPosition).Private();
    RADIR_FIELD(angularVelocity).Private();
    RADIR_FIELD(timeControl).Private();
    RADIR_FIELD(floorHeight).Private();
    RADIR_FIELD(age).Private();
    RADIR_FIELD(landed).Private();
    RADIR_FIELD(ageFrozen).Private();
    RADIR_FIELD(landedTime).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_Velocity);
    RADIR_METHOD(set_Velocity);
    RADIR_METHOD(get_AngularVelocity);
    RADIR_METHOD(set_AngularVelocity);
    RADIR_METHOD(get_Position);
    RADIR_METHOD(set_Position);
    RADIR_METHOD(Freeze);
    RADIR_METHOD(Unfreeze);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(FixedUpdate).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
