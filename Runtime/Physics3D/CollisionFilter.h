#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"

#include <cstdint>

// The main scene's pair filter: a pure function of the filter words and the manager's layer
// matrix, called by the kit from its workers.
uint16_t SimulationFilterShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData data0,
    physx::PxFilterObjectAttributes attributes1, physx::PxFilterData data1, uint16_t& pairFlags,
    const void* constantBlock, uint32_t constantBlockSize);

// True when the first filter data's collider lists the second's. Only that first list is read.
bool IsCollisionPairIgnored(const physx::PxFilterData& data0, const physx::PxFilterData& data1);

constexpr uint16_t kPairFlagSolveContact = 0x1;
constexpr uint16_t kPairFlagTouchFound = 0x4;
constexpr uint16_t kPairFlagTouchLost = 0x10;
constexpr uint16_t kPairFlagDiscreteContact = 0x400;
constexpr uint16_t kPairFlagContinuousContact = 0x800;
constexpr uint16_t kFilterSuppress = 2;
constexpr uint32_t kShapeFlagNoContacts = 0x10;
