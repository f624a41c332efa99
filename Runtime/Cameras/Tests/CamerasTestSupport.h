#pragma once

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

constexpr int kTestScreenWidth = 640;
constexpr int kTestScreenHeight = 360;

RecordingGfxDevice& GetCamerasTestDevice();
// The registrations of the libraries above the cameras that the test program links, run by the
// cameras' test environment (Tests/CamerasTestEnvironment.cpp, which the render loops' tests share)
// before the object model starts. Each program that uses the environment defines it.
void RegisterLibrariesAboveCamerasForTests();

class CamerasTestScreen : public ScreenManager
{
public:
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int width = kTestScreenWidth;
    int height = kTestScreenHeight;
};

// The engine's job system while it lives, made here unless one exists (and then left alone).
class TestJobSystem
{
public:
    TestJobSystem()
        : m_Created(GetJobQueue() == nullptr)
    {
        if (m_Created)
            CreateJobSystem();
    }
    ~TestJobSystem()
    {
        if (m_Created)
            DestroyJobSystem();
    }
    TestJobSystem(const TestJobSystem&) = delete;
    TestJobSystem& operator=(const TestJobSystem&) = delete;

private:
    bool m_Created;
};

// Tests whose work runs as jobs: the engine's job system for the test, unless one exists.
class WithJobSystemTest : public testing::Test
{
protected:
    void SetUp() override { m_Jobs.emplace(); }
    void TearDown() override { m_Jobs.reset(); }
    std::optional<TestJobSystem> m_Jobs;
};

// A screen of the test size and cameras on game objects, destroyed at the end of each test.
class CameraTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        for (Radir::GameObject* gameObject : m_GameObjects)
            DestroyObjectWithChecks(gameObject, true);
        m_GameObjects.clear();
        SetScreenManager(m_PreviousScreen);
    }

    // An active game object with a reset camera at `position`, looking down +z.
    Camera& MakeCamera(const char* name, const Vector3f& position = Vector3f(0, 0, 0), float depth = 0.0f)
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "Transform", "Camera", nullptr);
        m_GameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetLocalPosition(position);
        auto* camera = static_cast<Camera*>(gameObject->GetComponentByClass(Camera::kClassID));
        camera->SetDepth(depth);
        return *camera;
    }

    CamerasTestScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    std::vector<Radir::GameObject*> m_GameObjects;
};

// A reset quality manager in its slot while it lives, whose current level a test edits.
class TestQualityManager
{
public:
    TestQualityManager()
        : m_Quality(static_cast<QualitySettings*>(
            Object::CreateByClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        m_Quality->Reset();
        SetGameManager(kQualitySettingsSlot, m_Quality);
    }
    ~TestQualityManager()
    {
        SetGameManager(kQualitySettingsSlot, nullptr);
        DestroyObjectNow(m_Quality);
    }
    TestQualityManager(const TestQualityManager&) = delete;
    TestQualityManager& operator=(const TestQualityManager&) = delete;
    QualitySetting& Level() { return const_cast<QualitySetting&>(m_Quality->GetCurrent()); }

private:
    QualitySettings* m_Quality;
};

// The temporary texture pool while it lives, made here unless the program already has one (and
// then left to its owner). Fixtures hold it in a std::optional to place its start and end.
class TestTemporaryPool
{
public:
    TestTemporaryPool()
        : m_Created(GetRenderBufferManagerPtr() == nullptr)
    {
        if (m_Created)
            InitializeRenderBufferManager();
    }
    ~TestTemporaryPool()
    {
        if (m_Created)
            ShutdownRenderBufferManager();
    }
    TestTemporaryPool(const TestTemporaryPool&) = delete;
    TestTemporaryPool& operator=(const TestTemporaryPool&) = delete;

private:
    bool m_Created;
};
