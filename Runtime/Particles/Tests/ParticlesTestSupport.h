#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <utility>
#include <vector>

// A particle system seen as a stored value, for the layout helpers (WriteBytes, BuildTree, ...):
// every transfer kind goes through the system's own RunTransfer.
struct StoredParticleSystem
{
    ParticleSystem* system;
    static const char* GetTypeString() { return "ParticleSystem"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { system->RunTransfer(transfer); }
};

// The big-endian form of stored bytes, walking their tree: every 2-, 4- and 8-byte value reversed,
// except colours, which big-endian data keeps in their byte order.
bool SwapToBigEndian(const TypeTreeIterator& node, std::vector<uint8_t>& bytes, size_t& position);

// Every "OnParticleCollision" a Transform heard: {receiving transform, the argument's game object}.
std::vector<std::pair<Object*, Object*>>& HeardParticleCollisions();

// A new system, not attached to a game object; DestroyObjectNow frees it.
ParticleSystem& NewParticleSystem();
// An active game object with a Transform.
Radir::GameObject& NewParticleGameObject(const char* name);
