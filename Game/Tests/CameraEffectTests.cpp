/*
 * Runs the camera effects, the menu blur and the screenshot tool and compares what they do with
 * expected calls, sizes and paths. CameraEffects switches the scripted natives on; a test then
 * builds its objects, sets inputs such as keysDown or groundY through Rendering(), advances
 * m_Frames or calls an engine callback itself, and reads the results. ScreenshotFolder adds a
 * temporary player data folder and watches the pending screenshot path. Graphics level, time
 * scale, capture frame rate and data folder outlive a test, so they are put back.
 */
#include "Game/Flow/GameSettings.h"
#include "Game/Flow/Screens/MenuBlurEffect.h"
#include "Game/Flow/Screens/ScreenshotTool.h"
#include "Game/Play/Camera/MirrorReflection.h"
#include "Game/Play/Camera/NoiseShake.h"
#include "Game/Play/Camera/RenderTargetClear.h"
#include "Game/Play/Camera/ShadowProjector.h"
#include "Game/Play/Camera/TapShake.h"
#include "Game/Play/Character/ScreenBlit.h"
#include "Game/Tests/CameraEffectNatives.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/MaterialBindingCalls.h"
#include "Runtime/MeshRendering/RendererBindingCalls.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Projector.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace CameraEffectCases
{
using GameTests::Rendering;
using RadirEngine::Camera;
using RadirEngine::Vector3;
using Calls = std::vector<std::string>;

class CameraEffects : public GameTests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The renderer and material calls come with their modules, which these tests do not start.
        if (managed::InternalCalls::Resolve("RadirEngine.Renderer::get_sharedMaterial") == nullptr)
        {
            // An earlier test or module may have registered these calls already, so the lookup
            // above decides whether they are still needed.
            RegisterMaterialBindingCalls();
            RegisterRendererBindingCalls();
        }
        // The temporaries of image effects come from the engine's pool.
        if (GetRenderBufferManagerPtr() == nullptr)
            InitializeRenderBufferManager();
        // Installing the scripted natives leaves them inactive; without this the effects would
        // reach the host's calls.
        Rendering().active = true;
        Rendering().screenWidth = 1136;
        Rendering().screenHeight = 640;
        m_SavedLevel = Game::GameSettings::get_GraphicsLevel();
    }
    void TearDown() override
    {
        Game::GameSettings::set_GraphicsLevel(m_SavedLevel);
        // Dropped before the base class tears down, since the script may still point at one of the
        // test's cameras.
        Rendering() = GameTests::ScriptedRendering {};
        // IDs are kept and not pointers: a material that is already destroyed looks up as null and
        // is passed over.
        for (InstanceID id : m_Materials)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectNow(object);
        GameTest::TearDown();
    }

    RadirEngine::Material* NewMaterial()
    {
        Radir::Material* native = Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
        m_Materials.push_back(native->GetInstanceID());
        return static_cast<RadirEngine::Material*>(GetManagedWrapper(native));
    }

    // A floor mirror at the origin (its forward axis points down, so its normal is up), whose
    // material has the reflection texture slot its shader would declare.
    Game::MirrorReflection* NewMirror()
    {
        RadirEngine::GameObject* mirror = NewGameObject("Mirror");
        mirror->get_transform()->SetWorldEulerAngles({90.0f, 0.0f, 0.0f});
        auto* renderer = mirror->AddComponent<RadirEngine::SpriteRenderer>();
        RadirEngine::Material* material = NewMaterial();
        // Init turns the property's name into the index by which the native material knows it.
        int32_t slot = -1;
        FastPropertyName::Init(slot, Game::MirrorReflection::kTextureProperty);
        // The index expression is there for its side effect: looking up a missing key adds an
        // empty texture entry, the slot that the reflection goes into.
        static_cast<Radir::Material*>(ScriptingObjectGetCachedPtr(material))->GetSavedProperties().m_TexEnvs[slot];
        renderer->set_sharedMaterial(material);
        auto* reflection = mirror->AddComponent<Game::MirrorReflection>();
        reflection->mirrorRenderer = renderer;
        return reflection;
    }

    Camera* NewCamera(const char* name, Vector3 position)
    {
        RadirEngine::GameObject* holder = NewGameObject(name);
        holder->get_transform()->set_position(position);
        return holder->AddComponent<Camera>();
    }

    // The mirror drawn by the camera, as the engine asks before it renders the mirror.
    static void DrawnBy(Game::MirrorReflection* mirror, Camera* camera)
    {
        // The effect reads the current camera to know whom to reflect for, so it is set before the
        // callback.
        Rendering().current = camera;
        mirror->OnWillRenderObject();
    }

    int32_t m_SavedLevel = 0;
    std::vector<InstanceID> m_Materials;
};

TEST_F(CameraEffects, TheReflectionTextureIsHalfTheScreenOrAQuarterBelowTheTopGraphicsLevel)
{
    // The scripted screen is 1136 by 640: half of it is 568 by 320, a quarter 284 by 160. Levels 1
    // and 0 share the smaller size.
    const struct
    {
        int32_t level;
        int width, height;
    } cases[] = {{2, 568, 320}, {1, 284, 160}, {0, 284, 160}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        Game::GameSettings::set_GraphicsLevel(c.level);
        Game::MirrorReflection* mirror = NewMirror();
        EXPECT_FLOAT_EQ(mirror->clipPlaneOffset, 0.07f);
        // -1 has all 32 bits set, so every layer is reflected by default.
        EXPECT_EQ(mirror->reflectLayers, -1);
        DrawnBy(mirror, NewCamera("Eye", {0.0f, 2.0f, -10.0f}));
        ASSERT_TRUE(IsLive(mirror->reflectionTexture));
        EXPECT_EQ(mirror->reflectionTexture->get_width(), c.width);
        EXPECT_EQ(mirror->reflectionTexture->get_height(), c.height);
        EXPECT_EQ(mirror->mirrorRenderer->get_sharedMaterial()->GetTextureByName(
                      managed::String::NewFromUTF8(Game::MirrorReflection::kTextureProperty)),
            mirror->reflectionTexture);
        // Each case makes a mirror of its own; disabling this one releases its texture and its
        // reflection camera.
        mirror->set_enabled(false);
    }
}

// Layer 4 is the bit worth 16, and all bits but that one make ~16 = -17, the mask in the expected
// render entry. The height follows from reflecting y 2 in the plane at 0.07: 2 * 0.07 - 2 = -1.86.
TEST_F(CameraEffects, EachCameraGetsAReflectionCameraThatRendersMirroredWithoutTheMirrorsLayer)
{
    Game::MirrorReflection* mirror = NewMirror();
    Camera* first = NewCamera("First", {0.0f, 2.0f, -10.0f});
    Camera* second = NewCamera("Second", {3.0f, 5.0f, -8.0f});
    DrawnBy(mirror, first);
    // The name joins the instance IDs of the mirror and of the camera it serves, so the pairs can
    // be told apart.
    const std::string name = "MirrorReflectionCamera-" + std::to_string(mirror->GetInstanceID()) + "-for-"
        + std::to_string(first->GetInstanceID());
    // Every layer but 4; culling is inverted around the render only.
    EXPECT_EQ(Rendering().calls, (Calls {"invert 1", "render " + name + " mask -17 inverted 1", "invert 0"}));
    // Mirrored in the plane y = 0.07 (the clip offset moves it up): 2 -> -1.86.
    EXPECT_NEAR(Rendering().renderedAt.y, -1.86f, 1e-4f);
    // The mirror lies flat, so only the height changes.
    EXPECT_NEAR(Rendering().renderedAt.z, -10.0f, 1e-4f);

    DrawnBy(mirror, second);
    // Drawing for the first camera again must reuse its reflection camera: the count stays at 2.
    DrawnBy(mirror, first);
    ASSERT_EQ(mirror->reflectionCameras->get_Count(), 2);
    Camera* forFirst = mirror->reflectionCameras->get_Item(first);
    Camera* forSecond = mirror->reflectionCameras->get_Item(second);
    EXPECT_NE(forFirst, forSecond);
    EXPECT_FALSE(forFirst->get_enabled()) << "renders only when asked";
    EXPECT_EQ(forFirst->get_depth(), -100.0f);
    // renderedAt showed -1.86 during the render, yet afterwards the reflection camera stands at
    // the height of the camera it serves.
    EXPECT_EQ(forFirst->get_transform()->get_position().y, 2.0f) << "put back after its render";
    RadirEngine::RenderTexture* texture = mirror->reflectionTexture;
    EXPECT_EQ(forSecond->get_targetTexture(), texture);

    mirror->set_enabled(false);
    // These pointers were read while the mirror was enabled; the emptied dictionary could no
    // longer give them.
    EXPECT_FALSE(IsLive(forFirst));
    EXPECT_FALSE(IsLive(forSecond));
    EXPECT_FALSE(IsLive(texture));
    EXPECT_EQ(mirror->reflectionCameras->get_Count(), 0);

    // A disabled mirror, or one without its renderer, renders nothing.
    Rendering().calls.clear();
    // Two separate reasons to do nothing are tried: the disabled state, then an enabled mirror
    // with a null renderer. The calls are read once after both.
    DrawnBy(mirror, first);
    mirror->set_enabled(true);
    mirror->mirrorRenderer = nullptr;
    DrawnBy(mirror, first);
    EXPECT_TRUE(Rendering().calls.empty());
}

TEST_F(CameraEffects, TheTargetIsClearedAsTheCameraClearFlagsSay)
{
    // Depth clears the colour as well, just as SolidColor does, while Skybox clears the colour but
    // leaves the depth. The target entry depends on the texture alone and comes before the clear,
    // because a clear acts on the target set last.
    const struct
    {
        RadirEngine::CameraClearFlags flags;
        bool withTexture;
        Calls calls;
    } cases[] = {
        {RadirEngine::CameraClearFlags::Skybox, false, {"target screen", "clear depth 0 colour 1 at 1"}},
        {RadirEngine::CameraClearFlags::SolidColor, true, {"target texture", "clear depth 1 colour 1 at 1"}},
        {RadirEngine::CameraClearFlags::Depth, true, {"target texture", "clear depth 1 colour 1 at 1"}},
        {RadirEngine::CameraClearFlags::Nothing, false, {"target screen", "clear depth 0 colour 0 at 1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.flags));
        Camera* camera = NewCamera("Cleared", Vector3::ZeroVector());
        camera->set_clearFlags(c.flags);
        auto* clear = camera->get_gameObject()->AddComponent<Game::RenderTargetClear>();
        // The component finds the camera beside it by itself; the test does not assign it.
        ASSERT_EQ(clear->camera, camera);
        if (c.withTexture)
        {
            clear->targetTexture = managed::New<RadirEngine::RenderTexture>();
            clear->targetTexture->Construct(8, 8, 16);
        }
        // Emptied here so that the comparison covers only what OnPreRender does.
        Rendering().calls.clear();
        clear->OnPreRender();
        EXPECT_EQ(Rendering().calls, c.calls);
        if (c.withTexture)
            RadirEngine::Object::DestroyImmediateNoAssets(clear->targetTexture);
    }
}

TEST_F(CameraEffects, TheShadowProjectorReachesDownToTheGroundUnderItsTarget)
{
    // The projector sits 0.52 above the target and reaches 0.1 past the ground: 1.5 + 0.52 - 1 +
    // 0.1 = 1.12. With no ground found, height 0 is used, so 2 gives 2.62. The last target is 7
    // above its ground, beyond the ray's reach, and so counts as having none: 9.62 and not 7.62.
    const struct
    {
        float targetY;
        std::optional<float> groundY;
        float far;
    } cases[] = {{3.0f, 0.0f, 3.62f}, {2.0f, std::nullopt, 2.62f}, {1.5f, 1.0f, 1.12f}, {9.0f, 2.0f, 9.62f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.targetY);
        auto* shadow = NewComponent<Game::ShadowProjector>("Shadow");
        shadow->projector = shadow->get_gameObject()->AddComponent<RadirEngine::Projector>();
        ASSERT_TRUE(IsLive(shadow->projector));
        shadow->target = NewGameObject("Runner")->get_transform();
        shadow->target->set_position({4.0f, c.targetY, 1.0f});
        Rendering().groundY = c.groundY;
        m_Frames->Frame();
        EXPECT_NEAR(Rendering().projectorFar, c.far, 1e-5f);
        const Vector3 at = shadow->get_transform()->get_position();
        EXPECT_NEAR(at.y, c.targetY + 0.52f, 1e-5f);
        EXPECT_EQ(at.x, 4.0f);
        // Left enabled, this shadow would run in the next case's frame too and write to the same
        // projectorFar.
        shadow->set_enabled(false);
    }
}

TEST_F(CameraEffects, ShakesAddUpToTheLongestShakeAndEndWhereTheyBegan)
{
    auto* shake = NewComponent<Game::NoiseShake>("Shaken");
    EXPECT_EQ(shake->amplitude, 0.2f);
    EXPECT_EQ(shake->maxTime, 1.0f);
    RadirEngine::Transform* shaken = shake->get_transform();
    // Switched off first, so that a shake of zero seconds can be seen not to enable it.
    shake->set_enabled(false);
    shake->AddShake(0.0f);
    EXPECT_FALSE(shake->get_enabled()) << "a shake of no time does nothing";

    // Three times 0.5 is 1.5, which is cut to the maxTime of 1.0.
    for (int i = 0; i < 3; ++i)
        shake->AddShake(0.5f);
    EXPECT_TRUE(shake->get_enabled());
    EXPECT_FLOAT_EQ(shake->remaining, 1.0f);
    bool moved = false;
    // The end is bracketed: after 29 frames the shake still runs and after 31 it is over. Float
    // steps may therefore bring the remaining time to zero on either of the last two frames.
    for (int frame = 0; frame < 29; ++frame)
    {
        m_Frames->Frame();
        // Collected over all the frames, since the noise may leave a single frame at the origin.
        moved = moved || !Vector3::op_Equality(shaken->get_localPosition(), Vector3::ZeroVector());
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(shake->get_enabled());
    for (int frame = 0; frame < 2; ++frame)
        m_Frames->Frame();
    EXPECT_FALSE(shake->get_enabled()) << "one second at most";
    // No offset may stay behind: the position is again the zero it had before the first shake.
    EXPECT_TRUE(Vector3::op_Equality(shaken->get_localPosition(), Vector3::ZeroVector()));
}

TEST_F(CameraEffects, ATapShakesForItsShakeTimeOnTheFrameTheTouchBegins)
{
    auto* shake = NewComponent<Game::NoiseShake>("Shaken");
    shake->set_enabled(false);
    auto* tap = NewComponent<Game::TapShake>("Tapper");
    EXPECT_EQ(tap->shakeTime, 0.2f);
    tap->shake = shake;
    // A frame without a touch shows that the tap component starts nothing by itself.
    m_Frames->Frame();
    EXPECT_FALSE(shake->get_enabled());
    Rendering().primaryButtonDown = true;
    m_Frames->Frame();
    // A press counts as going down for one frame only. Left set, it would start the shake again on
    // each further frame, and the shake would not run out.
    Rendering().primaryButtonDown = false;
    EXPECT_TRUE(shake->get_enabled());
    for (int frame = 0; frame < 7; ++frame)
        m_Frames->Frame();
    EXPECT_FALSE(shake->get_enabled()) << "0.2 s later";
}

TEST_F(CameraEffects, TheMenuBlurSizesItsTexturesByTheGraphicsLevelAndTheScreen)
{
    Rendering().screenWidth = 1334;
    Rendering().screenHeight = 750;
    // Pass 2 reduces to a quarter, passes 3 and 4 work at an eighth, and pass 1 draws onto the
    // screen. The order is part of the check, as the vectors are compared element by element.
    const Calls blurred {
        "blit pass 2 -> 333x187", "blit pass 3 -> 166x93", "blit pass 4 -> 166x93", "blit pass 1 -> screen"};
    // Level 2 renders at the full 1334 by 750, the others at half. The blur's textures do not
    // follow the level: 1334 / 4 and 750 / 4 are cut to 333 by 187, and an eighth gives 166 by 93.
    // Level 0 and the unknown level 7 skip the blur and use pass 5 alone, and passThrough leaves
    // just pass 0 even at level 2.
    const struct
    {
        int32_t level;
        bool passThrough;
        int width, height;
        Calls blits;
    } cases[] = {
        {2, false, 1334, 750, blurred},
        {1, false, 667, 375, blurred},
        {0, false, 667, 375, {"blit pass 5 -> screen"}},
        {7, false, 667, 375, {"blit pass 5 -> screen"}},
        {2, true, 1334, 750, {"blit pass 0 -> screen"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        Game::GameSettings::set_GraphicsLevel(c.level);
        RadirEngine::GameObject* holder = NewGameObject("MenuCamera");
        Camera* camera = holder->AddComponent<Camera>();
        auto* effect = holder->AddComponent<Game::MenuBlurEffect>();
        EXPECT_EQ(effect->globalA, 10.0f);
        effect->material = NewMaterial();
        effect->passThrough = c.passThrough;
        m_Frames->Frame();
        ASSERT_TRUE(IsLive(effect->renderTarget));
        EXPECT_EQ(effect->renderTarget->get_width(), c.width);
        EXPECT_EQ(effect->renderTarget->get_height(), c.height);
        EXPECT_EQ(camera->get_targetTexture(), nullptr) << "the composition goes to the screen";
        // The camera holds the effect's texture from this call until the effect is disabled, and
        // both ends are checked.
        effect->AttachTarget();
        EXPECT_EQ(camera->get_targetTexture(), effect->renderTarget);
        Rendering().calls.clear();
        // Called by hand, with a null destination for the screen, so the recorded blits are those
        // of this one call.
        effect->OnRenderImage(effect->renderTarget, nullptr);
        EXPECT_EQ(Rendering().calls, c.blits);
        effect->set_enabled(false);
        EXPECT_EQ(camera->get_targetTexture(), nullptr) << "the camera draws to the screen again";
        // Runs for the full blur case only. The effect is already disabled by then, but the
        // callback called by hand still needs its material.
        if (c.level == 2 && !c.passThrough)
        {
            effect->material = nullptr;
            const auto raised
                = ScriptApiTests::CatchManaged([&] { effect->OnRenderImage(effect->renderTarget, nullptr); });
            EXPECT_EQ(raised.className, "System.NullReferenceException") << "no material: raised, not a crash";
        }
    }
}

// With no weight on the blurred copy (no popup out, or B set to nothing) the composition is the
// source: it is copied, with nothing reduced or blurred; any weight blurs.
TEST_F(CameraEffects, TheMenuBlurCopiesTheSourceWithoutBlurringWhenTheBlurredCopyWeighsNothing)
{
    Rendering().screenWidth = 1334;
    Rendering().screenHeight = 750;
    Game::GameSettings::set_GraphicsLevel(2);
    const Calls copied {"blit pass 0 -> screen"};
    const Calls blurred {
        "blit pass 2 -> 333x187", "blit pass 3 -> 166x93", "blit pass 4 -> 166x93", "blit pass 1 -> screen"};
    // suppressB outweighs a full B of 1. Zero and negative values count as no weight, while 0.01
    // already brings the whole chain of passes.
    const struct
    {
        bool suppressB;
        float globalB;
        Calls blits;
    } cases[] = {
        {true, 1.0f, copied},
        {false, 0.0f, copied},
        {false, -0.5f, copied},
        {false, 0.01f, blurred},
        {false, 1.0f, blurred},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "suppressed " << c.suppressB << ", B " << c.globalB);
        RadirEngine::GameObject* holder = NewGameObject("MenuCamera");
        holder->AddComponent<Camera>();
        auto* effect = holder->AddComponent<Game::MenuBlurEffect>();
        effect->material = NewMaterial();
        effect->globalB = c.globalB;
        effect->set_SuppressB(c.suppressB);
        m_Frames->Frame();
        Rendering().calls.clear();
        effect->OnRenderImage(effect->renderTarget, nullptr);
        EXPECT_EQ(Rendering().calls, c.blits);
        // The copying cases need the material as well, so all five must raise without it.
        effect->material = nullptr;
        const auto raised = ScriptApiTests::CatchManaged([&] { effect->OnRenderImage(effect->renderTarget, nullptr); });
        EXPECT_EQ(raised.className, "System.NullReferenceException") << "no material: raised, as before, not a crash";
        effect->set_enabled(false);
    }
}

// A scene that leaves out the blur's material or the blit's references hears of it when the level
// starts; the frame's blit runs only with a material, through its first pass, onto the screen.
TEST_F(CameraEffects, MissingEffectMaterialsAreNamedAtTheStartAndTheScreenBlitUsesPassZero)
{
    // Declared outside the block because the checks run after the log has gone out of scope.
    int missing = 0;
    Game::ScreenBlit* blit = nullptr;
    {
        BindingTests::LogEntries log;
        RadirEngine::GameObject* holder = NewGameObject("MenuCamera");
        holder->AddComponent<Camera>();
        holder->AddComponent<Game::MenuBlurEffect>();
        blit = NewComponent<Game::ScreenBlit>("Overlay");
        m_Frames->Frame();
        // Each text is searched in every entry, so a message logged twice would be counted twice
        // and break the total of 3.
        for (const char* text : {"MenuBlurEffect: the scene reference 'material' is missing.",
                 "ScreenBlit: the scene reference 'material' is missing.",
                 "ScreenBlit: the scene reference 'companion' is missing."})
            for (const auto& entry : BindingTests::LogEntries::Entries())
                missing += entry.message.find(text) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missing, 3);
    Rendering().calls.clear();
    // Without a material the callback has to return quietly, with no blit recorded.
    blit->OnPostRender();
    EXPECT_TRUE(Rendering().calls.empty());
    blit->material = NewMaterial();
    blit->OnPostRender();
    EXPECT_EQ(Rendering().calls, (Calls {"blit pass 0 -> screen"}));
}

class ScreenshotFolder : public CameraEffects
{
protected:
    void SetUp() override
    {
        CameraEffects::SetUp();
        // Kept for TearDown, as the data folder is a setting that outlives the test.
        m_SavedData = GetPlayerDataFolder();
        std::string pattern = (std::filesystem::temp_directory_path() / "shotsXXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so pattern holds the real path
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Data = pattern;
        SetPlayerDataFolder(m_Data);
        std::filesystem::create_directories(m_Data + "/Documents");
    }
    void TearDown() override
    {
        // Put back before the temporary folder is deleted, so that the setting does not name a
        // folder that is gone.
        SetPlayerDataFolder(m_SavedData);
        std::filesystem::remove_all(m_Data);
        CameraEffects::TearDown();
    }

    Game::ScreenshotTool* NewTool(const char* folder, int32_t mode)
    {
        RadirEngine::GameObject* holder = NewGameObject("Screenshots");
        // On an inactive object the tool does not wake when it is added. Folder and mode are thus
        // in place before SetActive(true) starts it; set later, they could miss its start.
        holder->SetActive(false);
        auto* tool = holder->AddComponent<Game::ScreenshotTool>();
        tool->folder = managed::String::NewFromUTF8(folder);
        tool->mode = mode;
        holder->SetActive(true);
        return tool;
    }

    std::string m_SavedData;
    std::string m_Data;
};

TEST_F(ScreenshotFolder, EveryIntervalCapturesFirstOnTheFrameAfterTheIntervalThenEveryInterval)
{
    Game::ScreenshotTool* tool = NewTool("shots/run", Game::ScreenshotTool::kEveryInterval);
    EXPECT_EQ(tool->interval, 20);
    std::vector<int> captured;
    // A path still pending from an earlier test is the baseline, so it is not taken for a capture.
    std::string last = GetPendingScreenshotPath();
    // A capture shows as a change of the pending path, which must also lie in this tool's folder.
    // With an interval of 20 the frames are 1 + 20, 1 + 40 and 1 + 60, so 61 frames hold three
    // captures.
    for (int frame = 1; frame <= 61; ++frame)
    {
        m_Frames->Frame();
        const std::string pending = GetPendingScreenshotPath();
        if (pending != last && pending.find("/shots/run/screenshot-") != std::string::npos)
            captured.push_back(frame);
        last = pending;
    }
    EXPECT_EQ(captured, (std::vector<int> {21, 41, 61}));
    EXPECT_TRUE(std::filesystem::is_directory(m_Data + "/Documents/shots/run"));
}

// The folder is joined to the documents folder as it is: only names that stay inside it are taken.
TEST_F(ScreenshotFolder, AFolderOutsideTheDocumentsOrThatCannotBeMadeIsOneErrorAndNoCapture)
{
    // A plain file with this name makes the folder taken/inner impossible to create.
    std::ofstream(m_Data + "/Documents/taken") << "a file";
    // Both dotted names leave Documents: shots/../../outside goes one folder down and two up. A
    // leading slash or backslash is refused too. taken/inner is a contained name that fails only
    // when the folder is to be made, hence the other error.
    const struct
    {
        const char* folder;
        const char* error;
    } cases[] = {
        {"../outside", Game::ScreenshotTool::kRefusedFolderError},
        {"shots/../../outside", Game::ScreenshotTool::kRefusedFolderError},
        {"/tmp/outside", Game::ScreenshotTool::kRefusedFolderError},
        {"\\outside", Game::ScreenshotTool::kRefusedFolderError},
        {"taken/inner", Game::ScreenshotTool::kUnwritableFolderError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.folder);
        const std::string before = GetPendingScreenshotPath();
        bool logged = false;
        Game::ScreenshotTool* tool = nullptr;
        {
            // The log's console output is held back while it records.
            BindingTests::LogEntries log;
            tool = NewTool(c.folder, Game::ScreenshotTool::kEveryFrame);
            // Two frames in this mode would give captures if the tool were still running.
            m_Frames->Frame();
            m_Frames->Frame();
            // A refused name is refused however the capture is asked for.
            if (c.error == Game::ScreenshotTool::kRefusedFolderError)
                tool->Capture();
            for (const auto& entry : BindingTests::LogEntries::Entries())
                logged = logged || entry.message.find(c.error) != std::string::npos;
        }
        EXPECT_TRUE(logged);
        EXPECT_FALSE(tool->get_enabled());
        EXPECT_EQ(GetPendingScreenshotPath(), before) << "no capture";
    }
    // Seen from Documents, ../outside would have been made right here in the data folder.
    EXPECT_FALSE(std::filesystem::exists(m_Data + "/outside"));
    // Two dots count only as a whole part of a path: a..b and ..hidden are plain names. A single
    // dot stays where it is, and the empty name means the Documents folder itself.
    const char* accepted[] = {"shots", "shots/a..b", "..hidden", "a/./b", ""};
    for (const char* folder : accepted)
        EXPECT_TRUE(Game::ScreenshotTool::IsContainedFolder(managed::String::NewFromUTF8(folder))) << folder;
    // The capture frame rate outlives the test; 0 lets the game time follow real time again.
    RadirEngine::Time::set_captureFramerate(0);
}

// A documents folder that cannot be made reads as an empty path: joined as it is, the folder
// would be made at the file system's root.
TEST_F(ScreenshotFolder, WithoutADocumentsFolderNothingIsMadeAtTheRootAndNothingCaptured)
{
    std::ofstream(m_Data + "/plain-file") << "not a folder";
    // With a file in place of the data folder, no Documents folder can be made below it. The
    // assertion after it confirms this premise, since the rest would prove nothing with a usable
    // path.
    SetPlayerDataFolder(m_Data + "/plain-file");
    ASSERT_EQ(RadirEngine::Application::get_persistentDataPath()->ToUTF8(), "");
    // The process ID makes it unlikely that the name already exists at the root, where it is
    // looked up and removed.
    const std::string name = "radir-shots-" + std::to_string(getpid());
    const std::string before = GetPendingScreenshotPath();
    bool logged = false;
    Game::ScreenshotTool* tool = nullptr;
    {
        BindingTests::LogEntries log;
        tool = NewTool(name.c_str(), Game::ScreenshotTool::kEveryFrame);
        m_Frames->Frame();
        for (const auto& entry : BindingTests::LogEntries::Entries())
            logged = logged || entry.message.find(Game::ScreenshotTool::kUnwritableFolderError) != std::string::npos;
    }
    // The outcome is noted before the clean-up, and the clean-up comes before the checks, so a
    // failing run leaves no folder at the root either.
    const bool madeAtRoot = std::filesystem::exists("/" + name);
    std::filesystem::remove_all("/" + name);
    EXPECT_FALSE(madeAtRoot);
    EXPECT_TRUE(logged);
    EXPECT_FALSE(tool->get_enabled());
    EXPECT_EQ(GetPendingScreenshotPath(), before) << "no capture";
    RadirEngine::Time::set_captureFramerate(0);
}

TEST_F(ScreenshotFolder, OnKeyCapturesWhenDeleteGoesDownAndEveryFrameFixesTheCaptureRate)
{
    Game::ScreenshotTool* onKey = NewTool("keyed", Game::ScreenshotTool::kOnKey);
    // A frame without the key captures nothing: the pending path does not lie in this tool's
    // folder.
    m_Frames->Frame();
    const std::string before = GetPendingScreenshotPath();
    EXPECT_EQ(before.find("/keyed/"), std::string::npos);
    Rendering().keysDown = {Game::ScreenshotTool::kCaptureKey};
    m_Frames->Frame();
    Rendering().keysDown.clear();
    // Read before another frame runs, since the file name carries the number of the frame that
    // captured and is compared with the current count.
    const std::string keyed = GetPendingScreenshotPath();
    EXPECT_EQ(
        keyed, m_Data + "/Documents/keyed/screenshot-" + std::to_string(RadirEngine::Time::get_frameCount()) + ".png");
    // Switched off so that from here on only the second tool can capture.
    onKey->set_enabled(false);

    NewTool("every", Game::ScreenshotTool::kEveryFrame);
    m_Frames->Frame();
    EXPECT_EQ(GetTimeManager().GetCaptureFramerate(), 60);
    const std::string first = GetPendingScreenshotPath();
    m_Frames->Frame();
    EXPECT_NE(GetPendingScreenshotPath(), first) << "a new file each frame";
    EXPECT_NE(first.find("/every/"), std::string::npos);
    RadirEngine::Time::set_captureFramerate(0);
}

TEST_F(ScreenshotFolder, ThePauseKeyFreezesTheGameTimeAndASecondPressRestoresIt)
{
    NewTool("shots", Game::ScreenshotTool::kOnKey);
    // Half speed and not 1, so the second press is seen to restore the earlier scale and not a
    // fixed one.
    RadirEngine::Time::set_timeScale(0.5f);
    m_Frames->Frame();
    Rendering().keysDown = {Game::ScreenshotTool::kPauseKey};
    m_Frames->Frame();
    EXPECT_EQ(RadirEngine::Time::get_timeScale(), 0.0f);
    Rendering().keysDown.clear();
    // Releasing the key leaves the time frozen. This frame also separates the two presses.
    m_Frames->Frame();
    EXPECT_EQ(RadirEngine::Time::get_timeScale(), 0.0f);
    Rendering().keysDown = {Game::ScreenshotTool::kPauseKey};
    m_Frames->Frame();
    EXPECT_EQ(RadirEngine::Time::get_timeScale(), 0.5f);
    // The restored 0.5 would otherwise slow the tests that run after this one.
    RadirEngine::Time::set_timeScale(1.0f);
}
} // namespace CameraEffectCases
