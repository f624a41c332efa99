#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/MetadataFlags.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Input/SendMouseEvents.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Logging/ScriptLogger.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/Physics2D.h"
#include "ScriptApi/Physics/Ray.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/RecordingNatives.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace SceneApiCases
{
using BindingTests::LogEntries;
using RadirEngine::Vector2;
using RadirEngine::Vector3;
using ScriptApiTests::CatchManaged;

// The cast is unchecked, so the argument must be a game object whose wrapper has this class.
// Asking again for the same object gives the same wrapper, which the pointer comparisons below
// depend on.
RadirEngine::GameObject* WrapGameObject(Radir::GameObject* gameObject)
{
    return static_cast<RadirEngine::GameObject*>(GetManagedWrapper(gameObject));
}

// Serves plain and rect transforms alike, as it promises only the base class.
RadirEngine::Transform* TransformOf(Radir::GameObject* gameObject)
{
    return static_cast<RadirEngine::Transform*>(GetManagedWrapper(gameObject->GetTransform()));
}

// A camera wrapper that counts as live; no camera natives exist yet.
RadirEngine::Camera* StandInCamera()
{
    // Static, so that its address stays valid after the function returns. The address only makes
    // the wrapper look live; a call that reads native camera data through it would read this int.
    static int s_NativeStandIn = 0;
    auto* camera = ScriptApiTests::Unbound<RadirEngine::Camera>();
    camera->instanceID = 77;
    camera->cachedPtr = &s_NativeStandIn;
    return camera;
}

// Adds nothing to its base; it groups these cases under one name and gives them the base's
// m_Input.
class SceneApi : public BindingTests::InputBindingTest
{
};

using Message = std::pair<RadirEngine::GameObject*, std::string>;

// The messages the last frame sent, as (target, name).
std::vector<Message> TakeMessages()
{
    // Pairs the two recordings by index and empties them, so each call returns only what was sent
    // since the one before. The walk stops at the shorter list.
    std::vector<Message> messages;
    auto& calls = ScriptApiTests::RecordedCalls();
    auto& targets = ScriptApiTests::MessageTargets();
    for (size_t i = 0; i < calls.size() && i < targets.size(); ++i)
    {
        // The message name stands between the first two quotes. With quotes at 2 and 5, the text
        // taken starts at 3 and is 5 - 2 - 1 = 2 characters long.
        const size_t open = calls[i].find('"');
        const size_t close = calls[i].find('"', open + 1);
        messages.emplace_back(static_cast<RadirEngine::GameObject*>(targets[i]), calls[i].substr(open + 1, close - open - 1));
    }
    calls.clear();
    targets.clear();
    return messages;
}

TEST_F(SceneApi, PressDragOffAndReleaseElsewhereMatchesUpWithTheDownTarget)
{
    RadirEngine::GameObject* a = WrapGameObject(CreateGameObjectForScript("A"));
    RadirEngine::GameObject* b = WrapGameObject(CreateGameObjectForScript("B"));
    RadirEngine::Camera* camera = StandInCamera();
    // A hit names the object under the pointer and the camera that saw it; a record of two nulls
    // means that nothing was hit.
    const RadirEngine::SendMouseEventsHitRecord onA {a, camera};
    const RadirEngine::SendMouseEventsHitRecord onB {b, camera};
    const RadirEngine::SendMouseEventsHitRecord nothing {nullptr, nullptr};
    constexpr int kMouse0 = 323;
    // Drops whatever was recorded before this point, so the first comparison sees only the first
    // frame.
    TakeMessages();

    // The press counts as new until ClearFrameState runs. After that the button is merely held,
    // which is why the next frame sends a drag and not a second down.
    m_Input->SetKeyState(kMouse0, true);
    RadirEngine::SendMouseEvents::SendEventsFor(1, onA);
    EXPECT_EQ(TakeMessages(), (std::vector<Message> {{a, "OnMouseDown"}, {a, "OnMouseEnter"}, {a, "OnMouseOver"}}));

    m_Input->ClearFrameState();
    RadirEngine::SendMouseEvents::SendEventsFor(1, nothing);
    // The drag goes to the object that was pressed, even with nothing under the pointer. Leaving A
    // also sends its exit, once.
    EXPECT_EQ(TakeMessages(), (std::vector<Message> {{a, "OnMouseDrag"}, {a, "OnMouseExit"}}));

    m_Input->ClearFrameState();
    RadirEngine::SendMouseEvents::SendEventsFor(1, onB);
    // A is still the pressed object and gets the drag, while B gets the hover messages. A sends no
    // second exit.
    EXPECT_EQ(TakeMessages(), (std::vector<Message> {{a, "OnMouseDrag"}, {b, "OnMouseEnter"}, {b, "OnMouseOver"}}));

    m_Input->ClearFrameState();
    m_Input->SetKeyState(kMouse0, false);
    RadirEngine::SendMouseEvents::SendEventsFor(1, onB);
    // The up goes to A, where the press began. B was entered a frame earlier, so it only gets the
    // over message.
    EXPECT_EQ(TakeMessages(), (std::vector<Message> {{a, "OnMouseUp"}, {b, "OnMouseOver"}})) << "no up-as-button";

    // A press and release on one object sends up-as-button before up.
    m_Input->ClearFrameState();
    m_Input->SetKeyState(kMouse0, true);
    RadirEngine::SendMouseEvents::SendEventsFor(1, onB);
    m_Input->ClearFrameState();
    m_Input->SetKeyState(kMouse0, false);
    // Throws away the messages of the press frame, leaving those of the release frame for the
    // comparison.
    TakeMessages();
    RadirEngine::SendMouseEvents::SendEventsFor(1, onB);
    EXPECT_EQ(TakeMessages(), (std::vector<Message> {{b, "OnMouseUpAsButton"}, {b, "OnMouseUp"}, {b, "OnMouseOver"}}));

    m_Input->ClearFrameState();
    // The dispatcher remembers the last hit between calls. A frame with no hit ends the hover on B
    // before B is destroyed.
    RadirEngine::SendMouseEvents::SendEventsFor(1, nothing);
    TakeMessages();
    RadirEngine::Object::DestroyImmediate(a, false);
    RadirEngine::Object::DestroyImmediate(b, false);
}

int32_t NoCameras()
{
    return 0;
}
int32_t FillNoCameras(managed::Object*)
{
    return 0;
}
// The parameters must match what the binding passes, with both vectors by pointer, because the
// cast to a plain pointer below removes the type check.
int32_t NoHits(Vector2*, Vector2*, managed::Object*, float, int32_t, float, float)
{
    return 0;
}

// The per-frame paths reuse their arrays and pass the caller's results through.
TEST_F(SceneApi, MouseDispatchAndNonAllocatingQueriesAllocateNothingPerFrame)
{
    // The replacements are named locals because they hold for their own lifetime; an unnamed
    // temporary would end with its statement.
    const BindingTests::ScopedInternalCall cameraCount(
        "RadirEngine.Camera::get_allCamerasCount", reinterpret_cast<const void*>(&NoCameras));
    const BindingTests::ScopedInternalCall cameras(
        "RadirEngine.Camera::GetAllCameras", reinterpret_cast<const void*>(&FillNoCameras));
    const BindingTests::ScopedInternalCall raycast(
        "RadirEngine.Physics2D::INTERNAL_CALL_RaycastNonAlloc", reinterpret_cast<const void*>(&NoHits));
    // Made before the count is taken, since the array is itself an allocation. The query fills the
    // caller's array instead of returning a new one.
    auto* results = RadirEngine::RaycastHit2DArray::New(4);
    RadirEngine::SendMouseEvents::DoSendMouseEvents(1); // the first frame makes the camera array
    const size_t allocatedBefore = managed::Heap::GetThreadAllocatedBytes();
    for (int frame = 0; frame < 100; ++frame)
    {
        RadirEngine::SendMouseEvents::DoSendMouseEvents(1);
        EXPECT_EQ(RadirEngine::Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, results, 10.0f, -1), 0);
    }
    EXPECT_EQ(managed::Heap::GetThreadAllocatedBytes(), allocatedBefore);
}

TEST_F(SceneApi, WithoutCamerasThereIsNoMainCameraAndNoHandlerRuns)
{
    // Starts as a non-null value that is never dereferenced. The null check then proves that
    // get_main returned null and not merely that the variable was left alone.
    RadirEngine::Camera* main = reinterpret_cast<RadirEngine::Camera*>(1);
    const auto raised = CatchManaged([&] { main = RadirEngine::Camera::get_main(); });
    EXPECT_EQ(raised.className, "(nothing raised)");
    EXPECT_EQ(main, nullptr);
    RadirEngine::Camera::FireOnPreRender(StandInCamera()) /* no handlers: nothing */;
}

// The handlers are plain functions and cannot capture a local, so they reach the test's vector
// through this pointer. It must be set before the event fires.
std::vector<RadirEngine::Camera*>* s_Rendered = nullptr;
void RecordRenderA(managed::Object*, RadirEngine::Camera* camera)
{
    s_Rendered->push_back(camera);
}
// Writes a null ahead of the camera to mark its entries. A before B gives camera, null, camera;
// the other order would give null, camera, camera.
void RecordRenderB(managed::Object*, RadirEngine::Camera* camera)
{
    s_Rendered->push_back(nullptr);
    s_Rendered->push_back(camera);
}

TEST_F(SceneApi, CameraHandlersRunInTheOrderAdded)
{
    std::vector<RadirEngine::Camera*> rendered;
    s_Rendered = &rendered;
    RadirEngine::Camera* camera = StandInCamera();
    RadirEngine::Camera::onPreRender = RadirEngine::CameraCallback::Combine(
        RadirEngine::CameraCallback::Create(&RecordRenderA, nullptr),
        RadirEngine::CameraCallback::Create(&RecordRenderB, nullptr));
    RadirEngine::Camera::FireOnPreRender(camera);
    EXPECT_EQ(rendered, (std::vector<RadirEngine::Camera*> {camera, nullptr, camera}));
    // The handler list is static. Left in place, it would run in a later test and write through
    // s_Rendered after the vector is gone.
    RadirEngine::Camera::onPreRender = nullptr;
    s_Rendered = nullptr;
}

TEST_F(SceneApi, TransformChildrenAreBoundedAndEnumeratedWithTheCurrentCount)
{
    Radir::GameObject* root = CreateGameObjectForScript("Root");
    RadirEngine::Transform* transform = TransformOf(root);
    // The root has no children, so the count is 0 and index 0 is already out of bounds: valid
    // indices end at count - 1.
    const auto raised = CatchManaged([&] { transform->GetChild(transform->get_childCount()); });
    EXPECT_EQ(raised.className, "RadirEngine.RadirException");
    EXPECT_EQ(raised.message, "Transform child out of bounds");

    Radir::GameObject* first = CreateGameObjectForScript("First");
    first->GetTransform()->SetParent(root->GetTransform());
    RadirEngine::TransformChildEnumerator* children = transform->GetEnumerator();
    // The walk starts before the first child, so reading the current one ahead of MoveNext raises
    // the same error as a bad index.
    const auto early = CatchManaged([&] { children->get_Current(); });
    EXPECT_EQ(early.message, "Transform child out of bounds");
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(children->get_Current(), TransformOf(first));
    // MoveNext asks for the child count anew on each call. The second child is found although the
    // enumerator was made when there was one.
    CreateGameObjectForScript("Second")->GetTransform()->SetParent(root->GetTransform());
    EXPECT_TRUE(children->MoveNext()) << "a child added during the walk is seen";
    EXPECT_FALSE(children->MoveNext());
    RadirEngine::Object::DestroyImmediate(WrapGameObject(root), false);
}

// A quaternion and its negative describe the same rotation, so the dot product may be near 1 or
// near -1; the outer absolute value accepts both. This holds for unit quaternions only.
bool NearlySameRotation(RadirEngine::Quaternion a, RadirEngine::Quaternion b)
{
    return std::fabs(std::fabs(RadirEngine::Quaternion::Dot(a, b)) - 1.0f) < 1e-5f;
}

TEST_F(SceneApi, RotateByEulerTurnsAboutOwnOrWorldAxes)
{
    Radir::GameObject* parent = CreateGameObjectForScript("Parent");
    Radir::GameObject* child = CreateGameObjectForScript("Child");
    child->GetTransform()->SetParent(parent->GetTransform());
    // The parent is turned about z so that the child's own y axis and the world's point different
    // ways. With an unturned parent both forms would give the same result.
    TransformOf(parent)->set_rotation(RadirEngine::Quaternion::FromEulerDegrees(0.0f, 0.0f, 90.0f));
    RadirEngine::Transform* transform = TransformOf(child);
    const RadirEngine::Quaternion q = RadirEngine::Quaternion::FromEulerDegrees(0.0f, 90.0f, 0.0f);

    transform->RotateByEuler({0.0f, 90.0f, 0.0f});
    EXPECT_TRUE(NearlySameRotation(transform->get_localRotation(), q));

    // Undoes the first turn, so that the world-space case starts from the parent's rotation alone.
    transform->set_localRotation(RadirEngine::Quaternion::get_identity());
    const RadirEngine::Quaternion before = transform->get_rotation();
    transform->RotateByEuler({0.0f, 90.0f, 0.0f}, RadirEngine::Space::World);
    // A turn about a world axis multiplies from the left: q first, then the rotation held before.
    // Swapping the two would turn about the child's own axis.
    EXPECT_TRUE(NearlySameRotation(transform->get_rotation(), RadirEngine::Quaternion::op_Multiply(q, before)));

    // A destroyed target leaves the rotation as it is.
    RadirEngine::Transform* gone = TransformOf(CreateGameObjectForScript("Gone"));
    RadirEngine::Object::DestroyImmediate(gone->get_gameObject(), false);
    // The wrapper in gone outlives its native transform, so LookAt is handed a non-null but dead
    // target.
    const RadirEngine::Quaternion kept = transform->get_rotation();
    transform->LookAt(gone);
    EXPECT_TRUE(NearlySameRotation(transform->get_rotation(), kept));
    RadirEngine::Object::DestroyImmediate(WrapGameObject(parent), false);
}

// Scripts and persistent events reach the one-argument forms by name, not only the full ones.
TEST_F(SceneApi, TransformShortOverloadsAreCallableByName)
{
    const managed::Class* klass = managed::ClassOf<RadirEngine::Transform>();
    // The lookup asks for exactly one argument, so it fails if only a longer overload is
    // registered.
    for (const char* name : {"SetParent", "LookAt", "RotateByEuler"})
        EXPECT_NE(klass->FindMethod(name, 1, managed::kSearchInstanceOnly), nullptr) << name;

    Radir::GameObject* parent = CreateGameObjectForScript("Parent");
    Radir::GameObject* child = CreateGameObjectForScript("Child");
    // The call goes through the method table with an array of managed objects, as a call by name
    // does, and an exception comes back through the out pointer instead of being thrown.
    managed::Object* arguments[1] = {TransformOf(parent)};
    managed::Exception* exception = nullptr;
    const managed::Method* setParent = klass->FindMethod("SetParent", 1, managed::kSearchInstanceOnly);
    ASSERT_NE(setParent, nullptr);
    setParent->InvokeConverted(TransformOf(child), arguments, 1, &exception);
    EXPECT_EQ(exception, nullptr);
    // The call succeeding isn't enough; the parent must really have changed.
    EXPECT_EQ(TransformOf(child)->get_parent(), TransformOf(parent));
    RadirEngine::Object::DestroyImmediate(WrapGameObject(parent), false);
}

TEST_F(SceneApi, RectTransformInsetFromTheTopEdgeAndParentWarning)
{
    Radir::GameObject* panel = CreateGameObject("Panel", "RectTransform", nullptr);
    auto* rect = static_cast<RadirEngine::RectTransform*>(GetManagedWrapper(panel->GetTransform()));
    ASSERT_EQ(rect->GetClass(), managed::ClassOf<RadirEngine::RectTransform>());
    rect->set_pivot({0.5f, 0.5f});
    // Edge 2 is the top. Both y anchors go to 1, and the pivot sits below that edge by the inset
    // plus the part of the height above the pivot: 10 + 50 * 0.5 = 35, hence -35.
    rect->SetInsetAndSize(2, 10.0f, 50.0f);
    EXPECT_EQ(rect->get_anchorMin().y, 1.0f);
    EXPECT_EQ(rect->get_anchorMax().y, 1.0f);
    EXPECT_EQ(rect->get_sizeDelta().y, 50.0f);
    EXPECT_EQ(rect->get_anchoredPosition().y, -35.0f);
    // Without a rect-transform parent there is no parent size for the anchors to take a share of,
    // so the size delta equals the requested 100.
    rect->SetSizeAlongAxis(0, 100.0f);
    EXPECT_EQ(rect->get_sizeDelta().x, 100.0f) << "no rect-transform parent";

    RadirEngine::Transform* holder = TransformOf(CreateGameObjectForScript("Holder"));
    {
        // The warning goes through the script's default logger, so a script's logger sees it.
        RadirEngine::IScriptLogger* previous = RadirEngine::ScriptLog::GetDefaultLogger();
        auto* handler = managed::New<ScriptApiTests::RecordingLogHandler>();
        RadirEngine::ScriptLog::s_Logger = reinterpret_cast<RadirEngine::IScriptLogger*>(
            RadirEngine::ScriptLogger::New(reinterpret_cast<RadirEngine::IScriptLogHandler*>(handler)));
        // Empties the record, so that the single entry expected below can only be the parent
        // warning.
        ScriptApiTests::BehaviourLog().clear();
        rect->set_parent(holder);
        // Put back before the first ASSERT. A failing ASSERT returns at once and would leave the
        // recording logger in place for later tests.
        RadirEngine::ScriptLog::s_Logger = previous;
        ASSERT_EQ(ScriptApiTests::BehaviourLog().size(), 1u);
        // Searching backwards from position 0 can only match at the very start, so this checks a
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(ScriptApiTests::BehaviourLog()[0].rfind("format:2:Parent of RectTransform is being set", 0), 0u)
            << ScriptApiTests::BehaviourLog()[0];
        rect->set_parent(nullptr);
    }
    {
        LogEntries log;
        rect->set_parent(holder);
        // The count stays at 1 for the rest of this block. The two later checks fail if SetParent
        // or a plain transform adds a line.
        EXPECT_EQ(LogEntries::Entries().size(), 1u);
        rect->SetParent(nullptr);
        EXPECT_EQ(LogEntries::Entries().size(), 1u) << "SetParent never warns";
        TransformOf(CreateGameObjectForScript("Plain"))->set_parent(holder);
        EXPECT_EQ(LogEntries::Entries().size(), 1u) << "only a rect transform warns";
    }
    EXPECT_EQ(rect->get_parent(), nullptr);
    // The panel was detached above, so destroying the holder does not cover it and it needs its
    // own call.
    RadirEngine::Object::DestroyImmediate(holder->get_gameObject(), false);
    RadirEngine::Object::DestroyImmediate(WrapGameObject(panel), false);
}

TEST(RayAndPlane, PlaneRaycastMissesParallelRaysAndPlanesBehind)
{
    RadirEngine::Plane plane {};
    // The plane faces along z and passes through z = 5, so each distance below can be read off the
    // z axis.
    plane.Construct({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 5.0f});
    RadirEngine::Ray parallel {};
    parallel.Construct({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    float enter = -1.0f;
    EXPECT_FALSE(plane.Raycast(parallel, &enter));
    // A parallel ray overwrites the old -1 with 0, so a caller can't mistake a stale value for a
    // distance.
    EXPECT_EQ(enter, 0.0f);
    RadirEngine::Ray towards {};
    // The direction has length 2, but Construct brings it to length 1. The distance is therefore 5
    // in world units and not 2.5.
    towards.Construct({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f});
    EXPECT_TRUE(plane.Raycast(towards, &enter));
    EXPECT_FLOAT_EQ(enter, 5.0f);
    RadirEngine::Ray away {};
    away.Construct({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    EXPECT_FALSE(plane.Raycast(away, &enter));
    // For a plane behind the ray the result is false, yet the signed distance is still written: -5
    // means five units backwards.
    EXPECT_FLOAT_EQ(enter, -5.0f);
}

TEST(RaycastHit2DApi, AMissingOrDestroyedColliderGivesNullWithoutRaising)
{
    // A zero-filled hit has no collider at all. The second one has a collider wrapper with no
    // native object behind it, and both must read as null without raising.
    RadirEngine::RaycastHit2D miss {};
    EXPECT_EQ(miss.GetHitRigidbody(), nullptr);
    EXPECT_EQ(miss.GetHitTransform(), nullptr);
    RadirEngine::RaycastHit2D dead {};
    dead.m_Collider = ScriptApiTests::Unbound<RadirEngine::Collider2D>();
    EXPECT_EQ(dead.GetHitRigidbody(), nullptr);
    EXPECT_EQ(dead.GetHitTransform(), nullptr);
}
// The cast is unchecked and fits only objects created with a rect transform; use TransformOf for
// the others.
RadirEngine::RectTransform* RectTransformOf(Radir::GameObject* gameObject)
{
    return static_cast<RadirEngine::RectTransform*>(GetManagedWrapper(gameObject->GetTransform()));
}

TEST_F(SceneApi, ScreenPointsMapIntoARectWithoutACamera)
{
    Radir::GameObject* panel = CreateGameObject("Panel", "RectTransform", nullptr);
    RadirEngine::RectTransform* rect = RectTransformOf(panel);
    rect->set_position({10.0f, 20.0f, 5.0f});
    const RadirEngine::Ray ray = RadirEngine::RectTransformUtility::ScreenPointToRay(nullptr, {3.0f, 4.0f});
    // With no camera the screen point serves directly as x and y, and the ray starts at z = -100
    // and runs along +z. A rect at a smaller z therefore can't be hit.
    EXPECT_EQ(ray.m_Origin.z, -100.0f);
    EXPECT_EQ(ray.m_Direction.z, 1.0f);
    Vector2 local {-1.0f, -1.0f};
    // The ray meets the rect's plane at z = 5, and the local point is the distance from its
    // position: 13 - 10 = 3 and 24 - 20 = 4.
    ASSERT_TRUE(RadirEngine::RectTransformUtility::ScreenPointToLocalPoint(rect, {13.0f, 24.0f}, nullptr, &local));
    EXPECT_FLOAT_EQ(local.x, 3.0f);
    EXPECT_FLOAT_EQ(local.y, 4.0f);
    // Behind the ray's start: no point, and the out value is zero.
    rect->set_position({10.0f, 20.0f, -200.0f});
    EXPECT_FALSE(RadirEngine::RectTransformUtility::ScreenPointToLocalPoint(rect, {13.0f, 24.0f}, nullptr, &local));
    EXPECT_EQ(local.x, 0.0f);
    RadirEngine::Object::DestroyImmediate(WrapGameObject(panel), false);
}

TEST_F(SceneApi, FlippingRecursivelyMovesChildrenEvenWhenTheRootKeepsItsPosition)
{
    Radir::GameObject* root = CreateGameObject("Root", "RectTransform", nullptr);
    Radir::GameObject* child = CreateGameObject("Child", "RectTransform", nullptr);
    child->GetTransform()->SetParent(root->GetTransform());
    RadirEngine::RectTransform* rootRect = RectTransformOf(root);
    RadirEngine::RectTransform* childRect = RectTransformOf(child);
    // Root and child start with the same values, so a difference after the flip comes from how
    // each is treated and not from its input.
    for (RadirEngine::RectTransform* rect : {rootRect, childRect})
    {
        rect->set_pivot({0.25f, 0.5f});
        rect->set_anchoredPosition({30.0f, 7.0f});
        rect->set_anchorMin({0.0f, 0.0f});
        rect->set_anchorMax({0.25f, 1.0f});
    }
    // Axis 0 is x. The third argument keeps the root's own position and anchors out of the flip,
    // and the fourth goes down into the children, which are mirrored in full.
    RadirEngine::RectTransformUtility::FlipLayoutOnAxis(rootRect, 0, true, true);

    EXPECT_EQ(rootRect->get_pivot().x, 0.75f);
    EXPECT_EQ(rootRect->get_anchoredPosition().x, 30.0f) << "the root keeps its positioning";
    EXPECT_EQ(childRect->get_pivot().x, 0.75f);
    EXPECT_EQ(childRect->get_anchoredPosition().x, -30.0f);
    // Mirroring also swaps the two anchors: the new minimum is 1 - 0.25 = 0.75 and the new maximum
    // is 1 - 0 = 1, so the minimum stays the smaller one.
    EXPECT_EQ(childRect->get_anchorMin().x, 0.75f);
    EXPECT_EQ(childRect->get_anchorMax().x, 1.0f);
    EXPECT_EQ(childRect->get_anchoredPosition().y, 7.0f) << "the other axis stays";
    // A null rect must simply return; there is no result to compare.
    RadirEngine::RectTransformUtility::FlipLayoutOnAxis(nullptr, 0, false, true);
    RadirEngine::Object::DestroyImmediate(WrapGameObject(root), false);
}

TEST_F(SceneApi, ACollisionNamesTheBodyWhenThereIsOneElseTheCollider)
{
    Radir::GameObject* owner = CreateGameObjectForScript("Owner");
    auto* collision = ScriptApiTests::Unbound<RadirEngine::Collision2D>();
    // With neither a body nor a collider set there is nothing to take a transform from, and the
    // getter raises instead of returning null.
    const auto none = CatchManaged([&] { collision->get_transform(); });
    EXPECT_EQ(none.className, "System.NullReferenceException");
    // A collider wrapper standing on the owner's transform: only its game object is asked for.
    collision->m_Collider = reinterpret_cast<RadirEngine::Collider2D*>(TransformOf(owner));
    EXPECT_EQ(collision->get_gameObject(), WrapGameObject(owner));
    RadirEngine::Object::DestroyImmediate(WrapGameObject(owner), false);
}

TEST_F(SceneApi, ARectContainsScreenPointsOnItsEdgesAndSnapsNothingWithoutACanvas)
{
    Radir::GameObject* panel = CreateGameObject("Panel", "RectTransform", nullptr);
    RadirEngine::RectTransform* rect = RectTransformOf(panel);
    rect->set_sizeDelta({100.0f, 50.0f});
    rect->set_position({10.0f, 20.0f, 0.0f});
    // The rectangle spans x 10 +- 50 and y 20 +- 25 around the centred pivot.
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    // Points on the edge count as inside here, unlike the half-open test in Rect::ContainsPoint:
    // 10 + 50 = 60 is in and 60.5 is out. The point (-40, -5) is the lower corner, and y = 46 lies
    // just past 20 + 25 = 45.
    for (const Case& c : {Case {{10.0f, 20.0f}, true}, Case {{60.0f, 20.0f}, true}, Case {{-40.0f, -5.0f}, true},
             Case {{60.5f, 20.0f}, false}, Case {{10.0f, 46.0f}, false}})
        EXPECT_EQ(RadirEngine::RectTransformUtility::RectangleContainsScreenPoint(rect, c.point, nullptr), c.inside)
            << c.point.x << "," << c.point.y;
    EXPECT_FALSE(RadirEngine::RectTransformUtility::RectangleContainsScreenPoint(nullptr, {10.0f, 20.0f}, nullptr));

    // Snapping needs a canvas to say where the pixels are. Without one the point comes back
    // exactly as given, and the rect keeps its own size.
    const Vector2 snapped = RadirEngine::RectTransformUtility::PixelAdjustPoint({10.3f, 7.5f}, rect, nullptr);
    EXPECT_EQ(snapped.x, 10.3f);
    EXPECT_EQ(snapped.y, 7.5f);
    const RadirEngine::Rect own = RadirEngine::RectTransformUtility::PixelAdjustRect(rect, nullptr);
    EXPECT_EQ(own.m_Width, 100.0f);
    // A null rect gives an all-zero rectangle, not an exception.
    const RadirEngine::Rect none = RadirEngine::RectTransformUtility::PixelAdjustRect(nullptr, nullptr);
    EXPECT_EQ(none.m_Width, 0.0f);
    EXPECT_EQ(none.m_XMin, 0.0f);
    RadirEngine::Object::DestroyImmediate(WrapGameObject(panel), false);
}

TEST(CollisionApi, ContactsAreEnumeratedInOrderAndAMissingArrayRaises)
{
    auto* collision = ScriptApiTests::Unbound<RadirEngine::Collision>();
    // The missing array raises when the enumerator is requested, before a first MoveNext.
    EXPECT_EQ(CatchManaged([&] { collision->GetEnumerator(); }).className, "System.NullReferenceException");
    collision->m_Contacts = managed::ArrayOf<RadirEngine::ContactPoint>::New(2);
    (*collision->m_Contacts)[0].m_Point = RadirEngine::Vector3 {1.0f, 0.0f, 0.0f};
    (*collision->m_Contacts)[1].m_Point = RadirEngine::Vector3 {2.0f, 0.0f, 0.0f};
    RadirEngine::CollisionContactEnumerator* contacts = collision->GetEnumerator();
    std::vector<float> xs;
    // Each current contact comes back boxed as a managed object, so it has to be unboxed to the
    // struct before its point can be read.
    while (contacts->MoveNext())
        xs.push_back(static_cast<RadirEngine::ContactPoint*>(managed::Unbox(contacts->get_Current()))->m_Point.x);
    EXPECT_EQ(xs, (std::vector<float> {1.0f, 2.0f}));

    // The impact velocity repeats the relative velocity, while the friction velocity is zero and
    // the other object null even with contacts and a velocity set.
    collision->m_RelativeVelocity = RadirEngine::Vector3 {3.0f, 4.0f, 5.0f};
    EXPECT_EQ(collision->get_impactVelocity().y, 4.0f);
    EXPECT_EQ(collision->get_frictionVelocity().x, 0.0f);
    EXPECT_EQ(collision->get_other(), nullptr);
}

TEST(ControllerColliderHitApi, PushIsAFlagAndAMissingColliderRaises)
{
    auto* hit = ScriptApiTests::Unbound<RadirEngine::ControllerColliderHit>();
    hit->set_push(true);
    EXPECT_EQ(hit->m_Push, 1);
    EXPECT_TRUE(hit->get_push());
    // The flag is stored as an integer. The setter writes only 0 or 1, but the getter takes every
    // non-zero value as true, so 7 reads as set.
    hit->m_Push = 7;
    EXPECT_TRUE(hit->get_push());
    hit->set_push(false);
    EXPECT_EQ(hit->m_Push, 0);
    // Both getters go through the collider, so a hit without one raises in each and does not
    // return null.
    EXPECT_EQ(CatchManaged([&] { hit->get_gameObject(); }).className, "System.NullReferenceException");
    EXPECT_EQ(CatchManaged([&] { hit->get_rigidbody(); }).className, "System.NullReferenceException");
}
} // namespace SceneApiCases
