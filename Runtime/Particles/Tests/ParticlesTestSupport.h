#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <functional>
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
// Called after each heard message, when set; a test's stand-in for a script's handler.
std::function<void(Object* receiver)>& ParticleCollisionHandler();

// A new system, not attached to a game object; DestroyObjectNow frees it.
ParticleSystem& NewParticleSystem();
// An active game object with a Transform.
Radir::GameObject& NewParticleGameObject(const char* name);

// One particle at (0, 0, -10) through an unrotated camera at the origin.
struct BillboardCase
{
    ParticleRenderContext context;
    ParticleRenderParameters parameters;
    ParticleStore store;
    uint32_t color = 0xFFFFFFFFu;
    float size = 1.0f;
    float frame = 0.0f;
    ParticleVertex v[4];

    BillboardCase()
    {
        context.worldToCamera = Matrix4x4f::identity;
        context.particleToWorld = Matrix4x4f::identity;
        context.systemRotation = Matrix4x4f::identity;
        context.maxSizeBias = 1000.0f; // no upper limit unless a case sets one
        store.Resize(1);
        store.position[0] = Vector3f(0.0f, 0.0f, -10.0f);
    }
    void Write(bool frames = false)
    {
        CompleteContextMatrices(context);
        if (frames)
            context.tilesY |= 0x8000u;
        CompleteContextAxes(context, parameters);
        WriteBillboards(context, parameters, store, &color, &size, frames ? &frame : nullptr, 1, v);
    }
};
