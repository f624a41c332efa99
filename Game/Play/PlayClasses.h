#pragma once

// The script classes of the runner and the level (the play folder's own, beside the time control
// and the object pool), as the game's image lists them.
#include "Game/Play/ApproachRotation.h"
#include "Game/Play/BonusCollectible.h"
#include "Game/Play/BonusCollectibleCounter.h"
#include "Game/Play/BoostPickup.h"
#include "Game/Play/BoostPickupCounter.h"
#include "Game/Play/CameraTargetFollower.h"
#include "Game/Play/Checkpoint.h"
#include "Game/Play/CheckpointTracker.h"
#include "Game/Play/Collectible.h"
#include "Game/Play/CollectibleCounter.h"
#include "Game/Play/ColourSwitchTrigger.h"
#include "Game/Play/ContactCounter.h"
#include "Game/Play/ContactRecord.h"
#include "Game/Play/ContactTracker.h"
#include "Game/Play/DeathBurst.h"
#include "Game/Play/ForceZone.h"
#include "Game/Play/HalfScreenTouches.h"
#include "Game/Play/HangingChain.h"
#include "Game/Play/JumpController.h"
#include "Game/Play/LayerRule.h"
#include "Game/Play/LayerTrigger.h"
#include "Game/Play/LevelLayout.h"
#include "Game/Play/LookAtOffset.h"
#include "Game/Play/MaterialTagSwap.h"
#include "Game/Play/OscillatingPlatform.h"
#include "Game/Play/PhysicsActivationRange.h"
#include "Game/Play/PickupEffects.h"
#include "Game/Play/RelayedLayerTrigger.h"
#include "Game/Play/RigidbodyFollow.h"
#include "Game/Play/RunSpeedController.h"
#include "Game/Play/RunnerColourMode.h"
#include "Game/Play/RunnerController.h"
#include "Game/Play/RunnerSyncedMover.h"
#include "Game/Play/SpeedBoost.h"
#include "Game/Play/SpringSuspension.h"
#include "Game/Play/SwapRegistry.h"
#include "Game/Play/SwitchBoost.h"
#include "Game/Play/TiltTowardTarget.h"
#include "Game/Play/TouchGestures.h"
#include "Game/Play/TriggerRelay.h"
#include "Game/Play/VisibleRotator.h"
#include "Game/Play/ZoneFlagSensor.h"
#include "Game/Play/ZoneFlags.h"

#define GAME_PLAY_LEVEL_CLASSES                                                                                        \
    RunnerColourMode, ContactRecord, ContactTracker, ContactCounter, TouchGestures, HalfScreenTouches, JumpController, \
        RunSpeedController, DeathBurst, SwitchBoost, RunnerController, RunnerRespawn, LayerRule, ZoneFlags,            \
        ZoneFlagSensor, Checkpoint, CheckpointTracker, LayerTrigger, RelayedLayerTrigger, TriggerRelay, LevelLayout,   \
        MaterialTagSwap, SwapRegistry, ColourSwitchTrigger, PickupEffects, Collectible, BonusCollectible, BoostPickup, \
        CollectibleCounter, BonusCollectibleCounter, BoostPickupCounter, SpeedBoost, SpeedBoostTimer, ForceZone,       \
        SpringSuspension, HangingChain, RunnerSyncedMover, OscillatingPlatform, ApproachRotation, VisibleRotator,      \
        PhysicsActivationRange, CameraTargetFollower, RigidbodyFollow, TiltTowardTarget, LookAtOffset
