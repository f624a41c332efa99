/*
 * Runs script components on cameras through real player-loop frames and checks which hooks fire,
 * in what order and for which camera. The CameraScriptHooks fixture replaces global services
 * (graphics device, capabilities, screen manager, module hooks) and puts them back or clears them
 * in TearDown. Scripts, camera callbacks and the flare resolver write to the shared BehaviourLog,
 * so a test empties it with TakeLog, renders, then compares the order. Event ray casts go to
 * recording physics modules instead of the log. GUILayerHits builds on the same fixture for
 * drawing and hit testing GUI elements.
 */
#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Effects/FlareLayer.h"
#include "Runtime/Cameras/Effects/FlareManager.h"
#include "Runtime/Cameras/GUI/GUILayer.h"
#include "Runtime/Cameras/Tests/TestShaders.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics2D.h"
#include "Runtime/Player/Modules/IRaycast.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"
#include "Runtime/Player/Modules/RaycastHit2D.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Tests/TestGUIBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CameraScriptHookCases
{
using Log = std::vector<std::string>;

// The size agrees with the back buffer set up in the fixture, so pixel positions in the tests can
// be read directly against 320 by 240.
class HookTestScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 320; }
    int GetHeight() const override { return 240; }
};

// Script components on cameras that render in real player-loop frames, on a recording device,
// with the hooks the cameras' module registration installs.
class CameraScriptHooks : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        // The engine's internal calls must be in place first, as the script API calls in the tests
        // end in them.
        BindingTest::SetUp();
        ScriptApiTests::BehaviourLog().clear();
        m_SavedHooks = GetMonoBehaviourModuleHooks();
        // m_SavedCaps is a copy, while caps below refers to the global itself, so the changes that
        // follow do not reach the saved values.
        m_SavedCaps = GetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.supportsRenderTextures = true;
        caps.maxRenderTextureSize = 2048;
        caps.npotRenderTextureSupport = 2;
        m_Device = std::make_unique<RecordingGfxDevice>(8);
        m_BackBufferColor.width = m_BackBufferDepth.width = 320;
        m_BackBufferColor.height = m_BackBufferDepth.height = 240;
        m_BackBufferColor.isColor = true;
        m_BackBufferColor.isBackBuffer = m_BackBufferDepth.isBackBuffer = true;
        // The device is given the addresses of fixture members. TearDown resets the device while
        // these members still exist.
        m_Device->SetBackBufferRecords(&m_BackBufferColor, &m_BackBufferDepth);
        SetGfxDevice(m_Device.get());
        SetRealGfxDevice(m_Device.get());
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
        // The driver is an optional so that it can be built here, after the device and screen are
        // installed, and not together with the fixture.
        m_Frames.emplace();
        // The driver starts from empty services: the program's modules install theirs again.
        RunProgramModuleRegistrations();
    }

    void TearDown() override
    {
        // The driver goes first, while the screen and device it was built with are still
        // installed. The global device pointers are then cleared before m_Device frees the object
        // behind them.
        m_Frames.reset();
        SetScreenManager(m_PreviousScreen);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
        SetMonoBehaviourModuleHooks(m_SavedHooks);
        BindingTest::TearDown();
    }

    // One rendering frame, as the player runs it.
    void RenderedFrame()
    {
        // Moves the clock by a thirtieth of a second before the loop runs, so each call is a new
        // frame with a known time step.
        PlayerFrameDriver::AdvanceClock(1.0 / 30.0);
        PlayerLoop(false, true, nullptr);
    }

    // The depth sets the camera's place in the rendering order, so tests give different depths
    // when they compare several cameras.
    Radir::GameObject& NewCameraObject(const char* name, float depth)
    {
        Radir::GameObject& gameObject = m_Frames->NewObject(name);
        CoreString error;
        auto* camera = static_cast<Camera*>(AddComponent(gameObject, Camera::kClassID, nullptr, &error));
        EXPECT_NE(camera, nullptr) << error.c_str();
        camera->SetDepth(depth);
        return gameObject;
    }

    // The class is looked up by its script name, so className must be one registered in the test
    // image. The component is created as a plain MonoBehaviour with that class attached.
    static MonoBehaviour& AddScript(Radir::GameObject& gameObject, const char* className)
    {
        CoreString error;
        ScriptingClassPtr klass = ScriptingClassFromName("", "", className);
        EXPECT_NE(klass, nullptr) << className;
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        return *behaviour;
    }

    static Camera& CameraOf(Radir::GameObject& gameObject)
    {
        return *static_cast<Camera*>(gameObject.GetComponentByClass(Camera::kClassID));
    }

    static Log TakeLog()
    {
        Log log;
        // Swapping with an empty list returns the notes and clears the shared log in one step, so
        // the next TakeLog sees just what happened since this one.
        log.swap(ScriptApiTests::BehaviourLog());
        return log;
    }

    // Reduces the filters to their owning components, in list order, so a test can compare both
    // membership and order in one check.
    static std::vector<Object*> FilterOwners(const dynamic_array<ImageFilter>& filters)
    {
        std::vector<Object*> owners;
        for (const ImageFilter& filter : filters)
            owners.push_back(filter.behaviour);
        return owners;
    }

    // Reachable by the tests, which create their game objects through it.
    std::optional<PlayerFrameDriver> m_Frames;

private:
    std::unique_ptr<RecordingGfxDevice> m_Device;
    RenderSurfaceBase m_BackBufferColor {};
    RenderSurfaceBase m_BackBufferDepth {};
    HookTestScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    GraphicsCaps m_SavedCaps;
    MonoBehaviourModuleHooks m_SavedHooks;
};

// The callback's target is a managed string used as a label, so one function can serve three
// events and still log "cull", "pre" or "post". A null camera changes the text and so fails the
// comparison.
void LogCameraEvent(managed::Object* target, RadirEngine::Camera* camera)
{
    const std::string name(static_cast<managed::String*>(target)->ToUTF8().c_str());
    ScriptApiTests::BehaviourLog().push_back(name + (camera != nullptr ? "" : " without a camera"));
}

TEST_F(CameraScriptHooks, AllCamerasFillScreenCamerasThenTextureCamerasAndRefuseShortArrays)
{
    Radir::GameObject& s1 = NewCameraObject("Screen1", 0.0f);
    Radir::GameObject& s2 = NewCameraObject("Screen2", 1.0f);
    Radir::GameObject& t1 = NewCameraObject("Texture1", 2.0f);
    auto* target = managed::New<RadirEngine::RenderTexture>();
    target->Construct(16, 16, 0);
    // The native texture is fetched now because it is what gets destroyed at the end of the test.
    Object* targetNative = ScriptingObjectGetCachedPtr(target);
    auto* t1Script = static_cast<RadirEngine::Camera*>(GetManagedWrapper(&CameraOf(t1)));
    t1Script->set_targetTexture(target);

    // Five slots for three cameras: the two spare ones must stay null, and the return value counts
    // cameras, not slots.
    auto* cameras = RadirEngine::CameraArray::New(5);
    EXPECT_EQ(RadirEngine::Camera::GetAllCameras(cameras), 3);
    EXPECT_EQ(cameras->Data()[0], GetManagedWrapper(&CameraOf(s1)));
    EXPECT_EQ(cameras->Data()[1], GetManagedWrapper(&CameraOf(s2)));
    EXPECT_EQ(cameras->Data()[2], t1Script);
    EXPECT_EQ(cameras->Data()[3], nullptr);
    EXPECT_EQ(cameras->Data()[4], nullptr);

    // Two slots for three cameras must raise an exception instead of filling what fits. The
    // wording below is compared exactly, spelling included.
    const auto raised
        = ScriptApiTests::CatchManaged([] { RadirEngine::Camera::GetAllCameras(RadirEngine::CameraArray::New(2)); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message,
        "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
        "Camera.allCamerasCount to get the needed size.");
    // The camera lets go of the texture before it is destroyed.
    t1Script->set_targetTexture(nullptr);
    DestroyObjectNow(targetNative);
}

TEST_F(CameraScriptHooks, TheMainCameraIsNullWhileItsOnlyCameraIsDisabled)
{
    Radir::GameObject& main = NewCameraObject("Main", 0.0f);
    main.SetTag(5);
    auto* script = static_cast<RadirEngine::Camera*>(GetManagedWrapper(&CameraOf(main)));
    EXPECT_EQ(RadirEngine::Camera::get_main(), script);
    // Disabling the camera component is enough for get_main to answer null, although its game
    // object still exists and stays active.
    script->set_enabled(false);
    EXPECT_EQ(RadirEngine::Camera::get_main(), nullptr);
    script->set_enabled(true);
}

TEST_F(CameraScriptHooks, AnObliquePlaneThroughTheCameraKeepsRowsZeroOneAndThree)
{
    Radir::GameObject& main = NewCameraObject("Main", 0.0f);
    auto* script = static_cast<RadirEngine::Camera*>(GetManagedWrapper(&CameraOf(main)));
    // The plane's normal is (0, 0, 1) and its offset is 0, so it passes through the origin.
    const RadirEngine::Matrix4x4 oblique = script->CalculateObliqueMatrix(RadirEngine::Vector4 {0, 0, 1, 0});
    float result[16];
    // The script and engine matrices are different types, so the sixteen floats are copied out to
    // compare them by index.
    std::memcpy(result, &oblique, sizeof(result));
    const Matrix4x4f& projection = CameraOf(main).GetProjectionMatrix();
    // Values are stored column by column, so row 3 of column 1 is at index 1 * 4 + 3 = 7. Row 2 is
    // left out because it is the one the oblique plane changes.
    for (int row : {0, 1, 3})
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(result[column * 4 + row], projection.m_Data[column * 4 + row]) << row << "," << column;
}

TEST_F(CameraScriptHooks, ScriptCameraEventsFireAroundEachRenderInOrder)
{
    NewCameraObject("Main", 0.0f);
    RadirEngine::Camera::onPreCull
        = RadirEngine::CameraCallback::Create(&LogCameraEvent, managed::String::NewFromUTF8("cull"));
    RadirEngine::Camera::onPreRender
        = RadirEngine::CameraCallback::Create(&LogCameraEvent, managed::String::NewFromUTF8("pre"));
    RadirEngine::Camera::onPostRender
        = RadirEngine::CameraCallback::Create(&LogCameraEvent, managed::String::NewFromUTF8("post"));
    // Drops whatever was noted while setting up, so the log holds just the one frame.
    TakeLog();
    RenderedFrame();
    const Log log = TakeLog();
    // The callbacks are static and outlive the test. Left set, they would add notes to the frames
    // of later tests.
    RadirEngine::Camera::onPreCull = nullptr;
    RadirEngine::Camera::onPreRender = nullptr;
    RadirEngine::Camera::onPostRender = nullptr;
    EXPECT_EQ(log, (Log {"cull", "pre", "post"}));
}

TEST_F(CameraScriptHooks, OnRenderObjectRunsOncePerRenderedCameraAfterStartUntilTheScriptLeaves)
{
    NewCameraObject("eye", 0.0f);
    Radir::GameObject& probe = m_Frames->NewObject("probe");
    MonoBehaviour& script = AddScript(probe, "RenderHookScript");
    // The script is a receiver as soon as it is added, before its Start has run. The later checks
    // watch it leave this same list.
    ASSERT_EQ(GetRenderManager().GetOnRenderObjectReceivers().size(), 1u);
    TakeLog();

    RenderedFrame();
    EXPECT_EQ(TakeLog(), (Log {"probe.Start", "probe.OnRenderObject"})) << "Start first, then one call per camera";

    NewCameraObject("second eye", 1.0f);
    RenderedFrame();
    // Two cameras now render, so there are two calls in one frame. Start is absent because it
    // already ran in the first frame.
    EXPECT_EQ(TakeLog(), (Log {"probe.OnRenderObject", "probe.OnRenderObject"}));

    script.SetEnabled(false);
    EXPECT_TRUE(GetRenderManager().GetOnRenderObjectReceivers().empty());
    RenderedFrame();
    EXPECT_EQ(TakeLog(), (Log {})) << "a disabled script is no receiver";

    // The script is enabled again but its game object is not active, so this separates the two
    // conditions for being a receiver.
    script.SetEnabled(true);
    probe.SetActive(false);
    RenderedFrame();
    EXPECT_EQ(TakeLog(), (Log {})) << "nor one on an inactive game object";

    // The object is made active again first, so the empty list that follows is due to destroying
    // the script and not to the inactive object.
    probe.SetActive(true);
    DestroyObjectWithChecks(&script, true);
    EXPECT_TRUE(GetRenderManager().GetOnRenderObjectReceivers().empty());
    RenderedFrame();
    EXPECT_EQ(TakeLog(), (Log {}));
}

// Resolving a visible flare's description is the first thing its drawing does.
const FlareDescription* LogFlareDraw(int32_t)
{
    // The note marks the moment of drawing. Null is a sufficient answer, since the test looks at
    // the order and not at the drawn flare.
    ScriptApiTests::BehaviourLog().push_back("flare drawn");
    return nullptr;
}

TEST_F(CameraScriptHooks, LensFlaresAreDrawnBeforeTheScriptsOnRenderObject)
{
    TestScriptMapper shaders;
    // The flare shader is supplied under this name by the test mapper, as the test has no shader
    // assets.
    shaders.Add("Hidden/Internal-Flare", 1);
    FlareManager::SetDescriptionResolver(&LogFlareDraw);
    Radir::GameObject& eye = NewCameraObject("eye", 0.0f);
    CoreString error;
    // The flare layer sits on the camera's own game object; without it this camera would draw no
    // flares.
    ASSERT_NE(AddComponent(eye, FlareLayer::kClassID, nullptr, &error), nullptr) << error.c_str();
    FlareManager& flares = GetFlareManager();
    const int light = flares.AddFlare();
    // The flare is placed ten units along z from the camera's position at the origin, where the
    // camera can see it.
    flares.UpdateFlare(light, 1, Vector3f(0.0f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), -1, 0, 1.0f, 3.0f);
    AddScript(m_Frames->NewObject("probe"), "RenderHookScript");
    TakeLog();

    RenderedFrame();
    const Log log = TakeLog();
    // The resolver and the flare manager are global, so both are reset before the comparison and
    // do not carry over into later tests.
    FlareManager::SetDescriptionResolver(nullptr);
    DestroyFlareManager();
    // Start appears before the flare because it runs ahead of rendering in the frame; the order
    // under test is that of the last two entries.
    EXPECT_EQ(log, (Log {"probe.Start", "flare drawn", "probe.OnRenderObject"}));
}

TEST_F(CameraScriptHooks, OnRenderImageRegistersOnItsCameraInComponentOrderWhileEnabled)
{
    Radir::GameObject& plain = m_Frames->NewObject("plain");
    // This script has the same OnRenderImage as those added below, so the difference is just that
    // its object has no camera.
    AddScript(plain, "RenderHookScript");
    Radir::GameObject& eye = NewCameraObject("eye", 0.0f);
    Camera& camera = CameraOf(eye);
    EXPECT_FALSE(camera.GetImageFilters().HasFilters()) << "a script without a camera adds no filter";

    MonoBehaviour& first = AddScript(eye, "RenderHookScript");
    MonoBehaviour& opaque = AddScript(eye, "OpaqueEffectScript");
    MonoBehaviour& second = AddScript(eye, "RenderHookScript");
    // Held by reference, so the checks below see the lists change as scripts are enabled, disabled
    // and destroyed.
    const ImageFilters& filters = camera.GetImageFilters();
    // The opaque effect was added between the other two but is kept in a list of its own, so the
    // final list holds first and second side by side.
    EXPECT_EQ(FilterOwners(filters.GetFinalFilters()), (std::vector<Object*> {&first, &second}));
    EXPECT_EQ(FilterOwners(filters.GetOpaqueFilters()), (std::vector<Object*> {&opaque}));
    EXPECT_TRUE(filters.GetOpaqueFilters()[0].opaque);

    // Re-enabled, the first component's effect goes back before the second's.
    first.SetEnabled(false);
    EXPECT_EQ(FilterOwners(filters.GetFinalFilters()), (std::vector<Object*> {&second}));
    first.SetEnabled(true);
    EXPECT_EQ(FilterOwners(filters.GetFinalFilters()), (std::vector<Object*> {&first, &second}));

    TakeLog();
    const ImageFilter& filter = filters.GetFinalFilters()[0];
    // The callback is invoked directly, without a frame. The camera stands where the source image
    // goes, which works because the script does nothing but test it for null. With no destination
    // the note gets the "source" ending.
    filter.callback(filter.behaviour, &camera, nullptr);
    filters.GetOpaqueFilters()[0].callback(&opaque, nullptr, nullptr);
    // No frame has run since the scripts were added, so the first call into RenderHookScript has
    // to run its Start beforehand. OpaqueEffectScript has no Start and logs its effect alone.
    EXPECT_EQ(TakeLog(), (Log {"eye.Start", "eye.OnRenderImage source", "eye.OnRenderImage opaque"}));

    // Destroying the opaque script empties its list, while the final filters stay until the whole
    // object is made inactive.
    DestroyObjectWithChecks(&opaque, true);
    EXPECT_TRUE(filters.GetOpaqueFilters().empty());
    eye.SetActive(false);
    EXPECT_FALSE(filters.HasFilters()) << "an inactive game object's scripts leave their camera";
}
// Logs which native camera a script camera event was raised for.
void LogCameraEventByName(managed::Object* target, RadirEngine::Camera* camera)
{
    // Unlike LogCameraEvent, this puts the camera's name in front, as in "manual cull", so an
    // event raised for the wrong camera shows up.
    const std::string event(static_cast<managed::String*>(target)->ToUTF8().c_str());
    Object* native
        = camera != nullptr ? ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObjectPtr>(camera)) : nullptr;
    ScriptApiTests::BehaviourLog().push_back(
        (native != nullptr ? std::string(native->GetName()) : std::string("none")) + " " + event);
}

// Gives the managed object that scripts hold for a native camera, so tests can call the script API
// on it.
RadirEngine::Camera* ScriptCamera(Camera& camera)
{
    return reinterpret_cast<RadirEngine::Camera*>(GetManagedWrapper(&camera));
}

TEST_F(CameraScriptHooks, CameraRenderFromAScriptRendersAtOnceEvenDisabledAndPutsTheRenderingStateBack)
{
    Radir::GameObject& mainObject = NewCameraObject("Main", 0.0f);
    Camera& manual = CameraOf(NewCameraObject("manual", 1.0f));
    manual.SetEnabled(false);
    // One ordinary frame leaves Main as the current camera. That gives the later check a known
    // value which rendering the other camera has to put back.
    RenderedFrame();
    ASSERT_EQ(GetRenderManager().GetCurrentCamera(), &CameraOf(mainObject));

    RadirEngine::Camera::onPreCull
        = RadirEngine::CameraCallback::Create(&LogCameraEventByName, managed::String::NewFromUTF8("cull"));
    RadirEngine::Camera::onPreRender
        = RadirEngine::CameraCallback::Create(&LogCameraEventByName, managed::String::NewFromUTF8("pre"));
    RadirEngine::Camera::onPostRender
        = RadirEngine::CameraCallback::Create(&LogCameraEventByName, managed::String::NewFromUTF8("post"));
    auto& device = static_cast<RecordingGfxDevice&>(*GetGfxDevice());
    // The viewport and view matrix are given unusual values, so finding them again after the
    // render means they were restored and not just reset to a default.
    const RectInt viewport {3, 4, 50, 60};
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    device.SetViewport(viewport);
    device.SetViewMatrix(view);
    if (device.IsInsideFrame())
        device.EndFrame(); // a script's render between frames begins and ends its own
    // The device keeps counting from its creation, so the count before the render is the base for
    // the comparison afterwards.
    const int clears = device.Count("Clear");
    TakeLog();

    // Called outside the player loop on a disabled camera: what is logged from here on comes from
    // this call alone.
    ScriptCamera(manual)->Render();

    const Log log = TakeLog();
    RadirEngine::Camera::onPreCull = nullptr;
    RadirEngine::Camera::onPreRender = nullptr;
    RadirEngine::Camera::onPostRender = nullptr;
    // There are no entries for Main, so the manual render did not bring the other camera along.
    EXPECT_EQ(log, (Log {"manual cull", "manual pre", "manual post"}));
    EXPECT_GT(device.Count("Clear"), clears) << "the camera cleared its target";
    EXPECT_FALSE(device.IsInsideFrame()) << "the frame it began is ended";
    // The manual camera was current during its own render; afterwards Main must be current again.
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), &CameraOf(mainObject));
    const RectInt restored = device.GetViewport();
    EXPECT_EQ((std::vector<int> {restored.x, restored.y, restored.width, restored.height}),
        (std::vector<int> {viewport.x, viewport.y, viewport.width, viewport.height}));
    // Compares the view matrix element by element so that a failure names the index that differs.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device.GetViewMatrix().m_Data[i], view.m_Data[i]) << i;
}

// The 2D physics module as the camera's event ray casts see it: records each cast and answers
// with a fixed game object.
class RecordingPhysics2D : public IPhysics2D
{
public:
    // Holds what the camera passes on after it has prepared the ray, the layers and the distance.
    struct Cast
    {
        Ray ray;
        int32_t layerMask;
        float distance;
    };
    void Physics2DFixedUpdate() override { }
    void Physics2DInterpolate() override { }
    ScriptingObjectPtr CreateManagedCollision2D(const ContactRecord2D&) override { return nullptr; }
    bool Raycast(const Ray& ray, int32_t layerMask, RaycastHit2D& hit, float distance) override
    {
        casts.push_back({ray, layerMask, distance});
        // The hit carries no data. Whether there was one depends on hitObject, and
        // GetHitGameObject answers with that same object whatever hit it is given.
        hit = RaycastHit2D {};
        return hitObject != nullptr;
    }
    Radir::GameObject* GetHitGameObject(const RaycastHit2D&) override { return hitObject; }
    int32_t ParticleWorldCollision2D(
        const ParticleCollisionQuery*, int32_t, ParticleCollisionHit*, int32_t, int32_t) override
    {
        return 0;
    }

    std::vector<Cast> casts;
    Radir::GameObject* hitObject = nullptr;
};

TEST_F(CameraScriptHooks, EventRayCastsTestTheCamerasLayersWithAUnitRayAndAnswerTheHitGameObject)
{
    Camera& camera = CameraOf(NewCameraObject("eye", 0.0f));
    camera.SetCullingMask(0x17u); // layers 0, 1, 2 and 4
    Radir::GameObject& target = m_Frames->NewObject("target");
    RecordingPhysics2D physics;
    physics.hitObject = &target;
    // The installed module is global and physics is a local variable, so the previous one has to
    // be put back before the test ends.
    IPhysics2D* previous = GetIPhysics2D();
    SetIPhysics2D(&physics);
    // The origin is the same for every ray; the cases vary the direction and, in the call, the
    // distance.
    const auto ray = [](Vector3f direction)
    {
        RadirEngine::Ray value {};
        value.m_Origin = {1.0f, 2.0f, -10.0f};
        value.m_Direction = {direction.x, direction.y, direction.z};
        return value;
    };
    RadirEngine::Camera* script = ScriptCamera(camera);

    // The direction has length 4 and must arrive with length 1, while the distance stays 25 and is
    // not scaled with it.
    RadirEngine::GameObject* hit = script->RaycastTry2D(ray(Vector3f(0.0f, 0.0f, 4.0f)), 25.0f, 0x3F);
    ASSERT_EQ(physics.casts.size(), 1u);
    EXPECT_EQ(
        hit != nullptr ? ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObjectPtr>(hit)) : nullptr, &target);
    // A copy, because further casts are appended to the list and may move its elements.
    const RecordingPhysics2D::Cast cast = physics.casts[0];
    // The mask is the caller's and the camera's layers combined, without layer 2: 0x3F & 0x17 =
    // 0x17, and taking out 0x4 leaves 0x13.
    EXPECT_EQ(cast.layerMask, 0x13) << "within the camera's layers, never layer 2";
    EXPECT_EQ(cast.ray.direction, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(cast.ray.origin, Vector3f(1.0f, 2.0f, -10.0f));
    EXPECT_EQ(cast.distance, 25.0f);
    script->RaycastTry2D(ray(Vector3f(0.0f, 0.0f, 1.0f)), 25.0f, 0x6);
    ASSERT_EQ(physics.casts.size(), 2u);
    // Here the caller is the narrower side: 0x6 & 0x17 = 0x6, and without layer 2 that leaves 0x2.
    EXPECT_EQ(physics.casts[1].layerMask, 0x2) << "and within the caller's";
    // Back to one recorded cast, so a size of 1 in the loop below means that the case added none.
    physics.casts.resize(1);

    struct Case
    {
        const char* what;
        Vector3f direction;
        float distance;
    };
    // Every case must be turned down before the physics module is asked. The mask is -1, all
    // layers, and hitObject is still set, so a null answer can come just from the distance or the
    // direction.
    for (const Case& c : {Case {"zero distance", Vector3f(0, 0, 1), 0.0f},
             Case {"tiny distance", Vector3f(0, 0, 1), 1e-8f}, Case {"NaN distance", Vector3f(0, 0, 1), std::nanf("")},
             Case {"zero direction", Vector3f(0, 0, 0), 10.0f}, Case {"tiny direction", Vector3f(0, 5e-6f, 0), 10.0f}})
    {
        EXPECT_EQ(script->RaycastTry2D(ray(c.direction), c.distance, -1), nullptr) << c.what;
        EXPECT_EQ(physics.casts.size(), 1u) << c.what << " casts nothing";
    }

    // With a valid ray and no object to hit, the null answer now comes from the module's miss and
    // not from a refused ray.
    physics.hitObject = nullptr;
    EXPECT_EQ(script->RaycastTry2D(ray(Vector3f(0, 0, 1)), 10.0f, -1), nullptr) << "a miss";
    SetIPhysics2D(nullptr);
    EXPECT_EQ(script->RaycastTry2D(ray(Vector3f(0, 0, 1)), 10.0f, -1), nullptr) << "no 2D physics module";
    EXPECT_EQ(script->RaycastTry(ray(Vector3f(0, 0, 1)), 10.0f, -1), nullptr) << "no 3D physics module";
    // Ends the span in which no 2D module is installed and gives the later tests the one they had.
    SetIPhysics2D(previous);
}

// The 3D module's ray casts as the camera sees them: records each hit cast.
class RecordingRaycast : public IRaycast
{
public:
    // The overload without a hit result answers false and is not recorded; the one below, which
    // fills a hit, is what the camera's event ray cast reaches.
    bool Raycast(const Vector3f&, const Vector3f&, float, uint32_t) const override { return false; }
    int32_t ParticleWorldCollision(const ParticleCollisionQuery*, int32_t, ParticleCollisionHit*, uint32_t, bool,
        int32_t, int32_t, bool) const override
    {
        return 0;
    }
    bool Raycast(const Ray& ray, int32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit,
        float distance) override
    {
        casts.push_back({ray, layerMask, distance});
        interactions.push_back(interaction);
        hit = RaycastHit {};
        return hitObject != nullptr;
    }
    Radir::GameObject* GetHitGameObject(const RaycastHit&) const override { return hitObject; }

    // Uses the 2D double's record type, so both tests check the same three values.
    std::vector<RecordingPhysics2D::Cast> casts;
    std::vector<QueryTriggerInteraction> interactions;
    Radir::GameObject* hitObject = nullptr;
};

TEST_F(CameraScriptHooks, TheThreeDimensionalEventRayCastUsesTheSameRayAndLayers)
{
    Camera& camera = CameraOf(NewCameraObject("eye", 0.0f));
    // The same camera mask and caller mask as in the 2D test, so the same result is expected: 0x3F
    // & 0x17 without 0x4 is 0x13.
    camera.SetCullingMask(0x17u);
    Radir::GameObject& target = m_Frames->NewObject("target");
    RecordingRaycast raycast;
    raycast.hitObject = &target;
    // Kept for the end of the test, as raycast is local and must not stay installed after it.
    IRaycast* previous = GetIRaycast();
    SetIRaycast(&raycast);
    RadirEngine::Ray ray {};
    ray.m_Origin = {1.0f, 2.0f, -10.0f};
    ray.m_Direction = {0.0f, 0.0f, 4.0f};
    RadirEngine::GameObject* hit = ScriptCamera(camera)->RaycastTry(ray, 25.0f, 0x3F);
    EXPECT_EQ(
        hit != nullptr ? ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObjectPtr>(hit)) : nullptr, &target);
    ASSERT_EQ(raycast.casts.size(), 1u);
    EXPECT_EQ(raycast.casts[0].layerMask, 0x13) << "never layer 2";
    EXPECT_EQ(raycast.casts[0].ray.direction, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(raycast.casts[0].distance, 25.0f);
    // The ray is reused with its direction set to zero. The list must still hold the one earlier
    // cast.
    ray.m_Direction = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(ScriptCamera(camera)->RaycastTry(ray, 25.0f, -1), nullptr);
    EXPECT_EQ(raycast.casts.size(), 1u) << "a zero direction casts nothing";
    SetIRaycast(previous);
}
using ScriptApiTests::TestGUIBox;

// Adds GUI boxes and GUI layers to the camera fixture. Boxes note their names in a draw log of
// their own, separate from the scripts' BehaviourLog.
class GUILayerHits : public CameraScriptHooks
{
protected:
    void SetUp() override
    {
        CameraScriptHooks::SetUp();
        // The draw log is static, so names from an earlier test would otherwise still be in it.
        TestGUIBox::DrawLog().clear();
    }

    TestGUIBox& AddBox(const char* name, const Rectf& rect, float z, int layer = 0)
    {
        Radir::GameObject& gameObject = m_Frames->NewObject(name);
        // z decides the stacking: a box with a larger z is drawn later and lies nearer, in front
        // of those with a smaller one.
        gameObject.GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, z));
        gameObject.SetLayer(layer);
        CoreString error;
        auto* box = static_cast<TestGUIBox*>(AddComponent(gameObject, TestGUIBox::kClassID, nullptr, &error));
        EXPECT_NE(box, nullptr) << error.c_str();
        // The rectangle is given in screen pixels and set once the component exists. It is what
        // the hit test compares the position with.
        box->rect = rect;
        return *box;
    }

    // The layer goes on the camera's own object, since it draws and hit tests for that camera.
    static GUILayer& AddLayer(Radir::GameObject& cameraObject)
    {
        CoreString error;
        auto* layer = static_cast<GUILayer*>(AddComponent(cameraObject, GUILayer::kClassID, nullptr, &error));
        EXPECT_NE(layer, nullptr) << error.c_str();
        return *layer;
    }

    // Through the registered call, as script code makes it: the native element hit, or null.
    static Object* HitTest(GUILayer& layer, float x, float y)
    {
        using HitTestCall = ScriptingObjectPtr (*)(ScriptingObjectPtr, const Vector3f*);
        // The call takes the position by pointer, so it needs a variable that lives for the length
        // of the call.
        const Vector3f position(x, y, 0.0f);
        ScriptingObjectPtr hit
            = Native<HitTestCall>("RadirEngine.GUILayer::INTERNAL_CALL_HitTest")(GetManagedWrapper(&layer), &position);
        return hit != nullptr ? ScriptingObjectGetCachedPtr(hit) : nullptr;
    }
};

TEST_F(GUILayerHits, TheNearestElementOnTheCamerasLayersWinsOnceALayerHasRendered)
{
    Radir::GameObject& eye = NewCameraObject("eye", 0.0f);
    GUILayer& layer = AddLayer(eye);
    // Both boxes start at (10, 10) and are 100 high. wide reaches x = 310 and near reaches x =
    // 110, so they overlap in the left part, where near wins with its larger z.
    TestGUIBox& wide = AddBox("wide", Rectf(10, 10, 300, 100), 1.0f);
    TestGUIBox& near = AddBox("near", Rectf(10, 10, 100, 100), 2.0f);
    // Covers the whole screen with the largest z, so it would win every hit on the screen if layer
    // 2 counted for hit testing.
    AddBox("ignored", Rectf(0, 0, 320, 240), 5.0f, 2);
    EXPECT_EQ(HitTest(layer, 50, 50), nullptr) << "queued elements wait for a layer's render";

    RenderedFrame();
    EXPECT_EQ(TestGUIBox::DrawLog(), (Log {"wide", "near", "ignored"})) << "drawn far to near, layer 2 included";
    struct Case
    {
        float x, y;
        Object* hit;
    };
    // The lower edges belong to a box and the upper ones do not. (10, 10) still hits near; x = 110
    // is just past near and hits wide; x = 310 and y = 110 are past both. The positions on the
    // screen that miss still lie on "ignored", which shows that layer 2 is skipped.
    for (const Case& c : {Case {50, 50, &near}, Case {10, 10, &near}, Case {110, 50, &wide}, Case {150, 50, &wide},
             Case {310, 50, nullptr}, Case {50, 110, nullptr}, Case {-1, 50, nullptr}})
        EXPECT_EQ(HitTest(layer, c.x, c.y), c.hit) << c.x << ", " << c.y;

    // Outside the camera's pixel rectangle nothing is hit, even over an element.
    CameraOf(eye).SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    // Half of the 320 pixel width ends the camera at x = 160, so x = 200 is outside although wide
    // reaches to 310.
    EXPECT_EQ(HitTest(layer, 200, 50), nullptr);
}

TEST_F(GUILayerHits, ElementsEnabledAndDisabledBeforeARenderStayOutAndTheSRGBStateIsKept)
{
    Radir::GameObject& eye = NewCameraObject("eye", 0.0f);
    GUILayer& layer = AddLayer(eye);
    TestGUIBox& blink = AddBox("blink", Rectf(0, 0, 320, 240), 1.0f);
    // Enabled and disabled again before any layer rendered, so the render that follows must end
    // with the box out.
    blink.SetEnabled(false);
    RenderedFrame();
    EXPECT_EQ(TestGUIBox::DrawLog(), (Log {}));
    EXPECT_EQ(HitTest(layer, 5, 5), nullptr);

    blink.SetEnabled(true);
    // The box waits in the queue while the layer is off, so the frame draws nothing. The box
    // appears in the first frame after the layer is back on.
    layer.SetEnabled(false);
    RenderedFrame();
    EXPECT_EQ(TestGUIBox::DrawLog(), (Log {})) << "a disabled layer neither draws nor applies the queue";
    layer.SetEnabled(true);
    RenderedFrame();
    EXPECT_EQ(TestGUIBox::DrawLog(), (Log {"blink"}));
    EXPECT_EQ(HitTest(layer, 5, 5), &blink);

    TestGUIBox::DrawLog().clear();
    // Turned on beforehand, so a Render that switched it off and left it off would be noticed by
    // the check below.
    GetGfxDevice()->SetSRGBWrite(true);
    // Called directly instead of through a frame, so no other rendering step can change the sRGB
    // state between the setting and the check.
    layer.Render();
    EXPECT_EQ(TestGUIBox::DrawLog(), (Log {"blink"})) << "drawn with sRGB writing off";
    EXPECT_TRUE(GetGfxDevice()->GetSRGBWrite()) << "and the state is given back";
    GetGfxDevice()->SetSRGBWrite(false);
}
} // namespace CameraScriptHookCases
