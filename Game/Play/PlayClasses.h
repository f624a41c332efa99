/*
 * Gathers the headers of the level's script classes and names those classes in one comma-separated
 * macro, so code that needs them all can include this one header. The includes run by folder and
 * then by name, while the macro keeps an order of its own, so the two cannot be compared line by
 * line. Each header here has an entry of the same name in the macro. A new class therefore needs
 * both its include and its entry, since neither brings in the other.
 */
#pragma once

// The script classes of the runner and the level (the play folder's own, beside the time control
// and the object pool), as the game's image lists them.
#include "Game/Play/Areas/AreaList.h"
#include "Game/Play/Areas/AreaZone.h"
#include "Game/Play/Areas/HintArea.h"
#include "Game/Play/Effects/DespawnAfterDelay.h"
#include "Game/Play/Effects/DropInTween.h"
#include "Game/Play/Effects/FaceCamera.h"
#include "Game/Play/Effects/MusicBounce.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Effects/RandomTiltSpawner.h"
#include "Game/Play/Effects/SampleBar.h"
#include "Game/Play/Effects/ScaleToggle.h"
#include "Game/Play/Effects/Shaker.h"
#include "Game/Play/Effects/SineBob.h"
#include "Game/Play/Effects/VelocityTilt.h"
#include "Game/Play/Helpers/ButtonDownEvent.h"
#include "Game/Play/Helpers/EmptyRaycastGraphic.h"
#include "Game/Play/Helpers/RecordingClient.h"
#include "Game/Play/Helpers/RecordingToggle.h"
#include "Game/Play/Helpers/SelfDeactivator.h"
#include "Game/Play/Helpers/SteppedPitchSound.h"
#include "Game/Play/Helpers/TimedResult.h"
#include "Game/Play/Impacts/ColourSwitchParticle.h"
#include "Game/Play/Impacts/DebrisPiece.h"
#include "Game/Play/Impacts/DebrisSpawner.h"
#include "Game/Play/Impacts/LandingDust.h"
#include "Game/Play/Impacts/SlideSparks.h"
#include "Game/Play/Level/Checkpoint.h"
#include "Game/Play/Level/CheckpointTracker.h"
#include "Game/Play/Level/ColourSwitchTrigger.h"
#include "Game/Play/Level/LayerRule.h"
#include "Game/Play/Level/LayerTrigger.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Level/MaterialTagSwap.h"
#include "Game/Play/Level/RandomGlobalColour.h"
#include "Game/Play/Level/RelayedLayerTrigger.h"
#include "Game/Play/Level/SwapRegistry.h"
#include "Game/Play/Level/TriggerRelay.h"
#include "Game/Play/Level/ZoneFlagSensor.h"
#include "Game/Play/Level/ZoneFlags.h"
#include "Game/Play/Motion/ApproachRotation.h"
#include "Game/Play/Motion/BehaviourToggleGroup.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/Motion/ForceZone.h"
#include "Game/Play/Motion/HangingChain.h"
#include "Game/Play/Motion/LookAtOffset.h"
#include "Game/Play/Motion/OscillatingPlatform.h"
#include "Game/Play/Motion/PhysicsActivationRange.h"
#include "Game/Play/Motion/RigidbodyFollow.h"
#include "Game/Play/Motion/RunnerSyncedMover.h"
#include "Game/Play/Motion/SpeedBoost.h"
#include "Game/Play/Motion/SpringSuspension.h"
#include "Game/Play/Motion/TiltTowardTarget.h"
#include "Game/Play/Motion/VisibleRotator.h"
#include "Game/Play/Pickups/BonusCollectible.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickup.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/Collectible.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Pickups/PickupEffects.h"
#include "Game/Play/Runner/CharacterSounds.h"
#include "Game/Play/Runner/ContactCounter.h"
#include "Game/Play/Runner/ContactRecord.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Game/Play/Runner/HalfScreenTouches.h"
#include "Game/Play/Runner/JumpController.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/Runner/SwitchBoost.h"
#include "Game/Play/Runner/TouchGestures.h"

// Expands to bare type names with no trailing comma, so it fits where a list of types is expected,
// such as template arguments, with the names in scope. RunnerRespawn, SpeedBoostTimer,
// PositionTweenMove, DropInMove and DespawnWait have no header of their own name above; each
// follows a related class. The names are looked up only where the macro is used, so a misspelt one
// goes unnoticed here. Every line but the last must end in its backslash, and a line comment
// inside the list would swallow the names after it.
#define GAME_PLAY_LEVEL_CLASSES                                                                                        \
    RunnerColourMode, ContactRecord, ContactTracker, ContactCounter, TouchGestures, HalfScreenTouches, JumpController, \
        RunSpeedController, DeathBurst, SwitchBoost, RunnerController, RunnerRespawn, LayerRule, ZoneFlags,            \
        ZoneFlagSensor, Checkpoint, CheckpointTracker, LayerTrigger, RelayedLayerTrigger, TriggerRelay, LevelLayout,   \
        MaterialTagSwap, SwapRegistry, RandomGlobalColour, ColourSwitchTrigger, PickupEffects, Collectible,            \
        BonusCollectible, BoostPickup, CollectibleCounter, BonusCollectibleCounter, BoostPickupCounter, SpeedBoost,    \
        SpeedBoostTimer, ForceZone, SpringSuspension, BehaviourToggleGroup, HangingChain, RunnerSyncedMover,           \
        OscillatingPlatform, ApproachRotation, VisibleRotator, PhysicsActivationRange, CameraTargetFollower,           \
        RigidbodyFollow, TiltTowardTarget, LookAtOffset, AreaZone, AreaList, RecordingClient, RecordingToggle,         \
        SelfDeactivator, TimedResult, HintArea, ButtonDownEvent, SteppedPitchSound, EmptyRaycastGraphic,               \
        DebrisSpawner, DebrisPiece, LandingDust, SlideSparks, ColourSwitchParticle, PositionTween, PositionTweenMove,  \
        DropInTween, DropInMove, SineBob, Shaker, VelocityTilt, FaceCamera, MusicBounce, SampleBar, DespawnAfterDelay, \
        DespawnWait, RandomTiltSpawner, ScaleToggle, CharacterSounds
