#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Particles/ParticlesRegistration.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
void HearParticleCollision(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    HeardParticleCollisions().emplace_back(receiver, static_cast<Object*>(argument.value.pointerValue));
    if (ParticleCollisionHandler())
        ParticleCollisionHandler()(receiver);
}

// The engine's classes with the particle classes, registered as the program registers them.
class ParticlesEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        CreateFileSystem();
        CreateAsyncReadManager();
        CreateJobSystem(2);
        RegisterMaterials();
        RegisterMeshRendering();
        RegisterParticles();
        // World collision against 2D colliders.
        RegisterPhysics2D();
        StartObjectModelForTests({.registerMessages = []
            {
                RegisterMessageCallback(
                    Transform::kClassID, kParticleCollision, &HearParticleCollision, kParticleCollision.parameterType);
            }});
    }
    void TearDown() override
    {
        Object::RunClassCleanups();
        CleanupMessageDispatchTable();
        DestroyJobSystem();
        DestroyFileSystem();
    }
};

[[maybe_unused]] testing::Environment* const s_ParticlesEnvironment
    = testing::AddGlobalTestEnvironment(new ParticlesEnvironment);
} // namespace

std::vector<std::pair<Object*, Object*>>& HeardParticleCollisions()
{
    static std::vector<std::pair<Object*, Object*>> heard;
    return heard;
}

std::function<void(Object* receiver)>& ParticleCollisionHandler()
{
    static std::function<void(Object*)> handler;
    return handler;
}

ParticleSystem& NewParticleSystem()
{
    auto& system = *static_cast<ParticleSystem*>(
        Object::CreateByClassID(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    system.Reset();
    return system;
}

Radir::GameObject& NewParticleGameObject(const char* name)
{
    return *CreateGameObject(name, "Transform", nullptr);
}

bool SwapToBigEndian(const TypeTreeIterator& node, std::vector<uint8_t>& bytes, size_t& position)
{
    const TypeTreeNode& stored = node.Node();
    if (std::string(node.Type()) == "ColorRGBA" && stored.m_ByteSize == 4)
        position += 4;
    else if (stored.m_IsArray)
    {
        if (position + 4 > bytes.size())
            return false;
        uint32_t count = 0;
        std::memcpy(&count, &bytes[position], 4);
        std::reverse(bytes.begin() + ptrdiff_t(position), bytes.begin() + ptrdiff_t(position + 4));
        position += 4;
        const TypeTreeIterator element = node.FirstChild().NextSibling();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!SwapToBigEndian(element, bytes, position))
                return false;
        }
    }
    else if (node.FirstChild().IsNull())
    {
        const size_t size = size_t(std::max(stored.m_ByteSize, 0));
        if (position + size > bytes.size())
            return false;
        if (size == 2 || size == 4 || size == 8)
            std::reverse(bytes.begin() + ptrdiff_t(position), bytes.begin() + ptrdiff_t(position + size));
        position += size;
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        {
            if (!SwapToBigEndian(child, bytes, position))
                return false;
        }
    }
    if (stored.m_MetaFlag & kMetaAlignBytes)
        position = (position + 3) & ~size_t(3);
    return true;
}
