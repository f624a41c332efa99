/*
 * Checks the script-side canvas classes by calling them as scripts would and comparing the outcome
 * with native canvases, groups and renderers. A shared fixture installs a fixed-size screen,
 * resets the static event and logs, builds game objects and destroys them afterwards. Tests reach
 * a native component through its managed wrapper, call the script API on it, then read the result
 * from the wrapper, the native object or a recorded log. Errors are expected as managed
 * exceptions, caught and compared by class name and sometimes by message. One test replaces
 * renderer natives with recording functions; the vertex-stream tests work on managed lists alone.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Texturing/ScreenManager.h"
#include "ScriptApi/Core/DrivenTransformTracker.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using ScriptApiTests::CatchManaged;

// A constant screen size keeps canvas layout independent of the machine the tests run on.
class CanvasApiScreen : public ScreenManager
{
public:
    int GetWidth() const override { return 1024; }
    int GetHeight() const override { return 768; }
};

// The global screen manager points into this fixture while a test runs, so SetUp and TearDown must
// stay paired.
class CanvasApi : public testing::Test
{
protected:
    // The event field, the probe's counter and the behaviour log are static and outlive a test, so
    // each test has to start by resetting them.
    void SetUp() override
    {
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
        RadirEngine::Canvas::willRenderCanvases = nullptr;
        ScriptApiTests::CanvasProbeScript::s_WillRenderCount = 0;
        ScriptApiTests::BehaviourLog().clear();
    }
    // Objects are destroyed while the fixed screen is still installed. The previous manager goes
    // back last, but before m_Screen dies with the fixture; otherwise the global pointer would
    // dangle.
    void TearDown() override
    {
        RadirEngine::Canvas::willRenderCanvases = nullptr;
        for (Radir::GameObject* gameObject : m_GameObjects)
            DestroyObjectWithChecks(gameObject, true);
        SetScreenManager(m_PreviousScreen);
    }

    // Builds a RectTransform object with one optional component. A null component ends the name
    // list early, leaving just the RectTransform. Objects with a parent are not recorded for
    // TearDown, so their cleanup rests on the parent's destruction.
    Radir::GameObject& Make(const char* name, const char* component, Transform* parent = nullptr)
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "RectTransform", component, nullptr);
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent);
        else
            m_GameObjects.push_back(gameObject);
        return *gameObject;
    }

    // The cast is unchecked: the caller must name a script class that fits the native object, or
    // one whose use touches nothing but the object pointer.
    template<class Script> static Script* Wrap(::Object* native)
    {
        return static_cast<Script*>(GetManagedWrapper(native));
    }

    // The delegate has a null target because the method it binds is called without an instance.
    // Each call makes a new delegate, so a test that removes a handler should keep the pointer it
    // added.
    static RadirEngine::WillRenderCanvases* WillRenderCounter()
    {
        const managed::Method* method = managed::ClassOf<ScriptApiTests::CanvasProbeScript>()->FindMethod("WillRender", 0, 0);
        return static_cast<RadirEngine::WillRenderCanvases*>(
            managed::CreateDelegate(managed::ClassOf<RadirEngine::WillRenderCanvases>(), nullptr, method));
    }

    // Installed by address in SetUp, so it has to live as long as the fixture.
    CanvasApiScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    // Root objects only; Make leaves out those it gives a parent.
    std::vector<Radir::GameObject*> m_GameObjects;
};

TEST_F(CanvasApi, WillRenderHandlersRunOnceAFrameAndComeOffAgain)
{
    RadirEngine::Canvas::ForceUpdateCanvases(); // no handler: nothing happens
    RadirEngine::WillRenderCanvases* counter = WillRenderCounter();
    // The same delegate is added twice on purpose: duplicates are kept, so one raise calls the
    // handler twice.
    RadirEngine::Canvas::add_willRenderCanvases(counter);
    RadirEngine::Canvas::add_willRenderCanvases(counter);

    // The manager's frame step raises the event through its script method, once.
    UI::GetCanvasManager().WillRenderCanvases();
    EXPECT_EQ(ScriptApiTests::CanvasProbeScript::s_WillRenderCount, 2);
    // Forcing an update raises the same event as the frame step, taking the count from 2 to 4.
    RadirEngine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(ScriptApiTests::CanvasProbeScript::s_WillRenderCount, 4);

    // Each removal takes off one of the two entries. After the second the field is null again
    // rather than an empty delegate, and the next frame step leaves the count at 4.
    RadirEngine::Canvas::remove_willRenderCanvases(counter);
    RadirEngine::Canvas::remove_willRenderCanvases(counter);
    EXPECT_EQ(RadirEngine::Canvas::willRenderCanvases, nullptr);
    UI::GetCanvasManager().WillRenderCanvases();
    EXPECT_EQ(ScriptApiTests::CanvasProbeScript::s_WillRenderCount, 4);

    // A delegate of another class over the same method is refused, not stored.
    const managed::Method* method = managed::ClassOf<ScriptApiTests::CanvasProbeScript>()->FindMethod("WillRender", 0, 0);
    // The static cast changes just the C++ pointer type. The managed object still carries the
    // other delegate class, which is what the add call must notice at run time.
    auto* other = static_cast<RadirEngine::WillRenderCanvases*>(
        managed::CreateDelegate(managed::ClassOf<RadirEngine::FontRebuildCallback>(), nullptr, method));
    const ScriptApiTests::RaisedException raised
        = CatchManaged([&] { RadirEngine::Canvas::add_willRenderCanvases(other); });
    EXPECT_EQ(raised.className, "System.InvalidCastException");
    EXPECT_EQ(RadirEngine::Canvas::willRenderCanvases, nullptr);
}

TEST_F(CanvasApi, ACanvasAnswersThroughItsNativesAndANullOneRaises)
{
    Radir::GameObject& root = Make("Root", "Canvas");
    auto* canvas = Wrap<RadirEngine::Canvas>(root.GetComponentExactClass(UI::Canvas::kClassID));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->get_renderMode(), 2);
    EXPECT_TRUE(canvas->get_isRootCanvas());
    EXPECT_EQ(canvas->get_scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->get_referencePixelsPerUnit(), 100.0f);
    EXPECT_EQ(canvas->get_worldCamera(), nullptr);
    // Setting this on a root canvas raises nothing, yet the value still reads back as false.
    canvas->set_overrideSorting(true);
    EXPECT_FALSE(canvas->get_overrideSorting());
    canvas->set_scaleFactor(2.5f);
    EXPECT_EQ(canvas->get_scaleFactor(), 2.5f);
    // The order is compared with the manager's own answer, not a fixed number, since it depends on
    // the canvases registered.
    EXPECT_EQ(canvas->get_renderOrder(), UI::GetCanvasManager().GetRenderOrder(static_cast<UI::Canvas*>(
        root.GetComponentExactClass(UI::Canvas::kClassID))));

    // The default canvas material is built from the shader registered as "UI/Default", so a script
    // mapper holding one must sit in its manager slot before the call.
    auto* mapper = static_cast<ScriptMapper*>(
        Object::CreateByClassID(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kScriptMapperSlot, mapper);
    auto* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    mapper->GetShaders().Add(shader, CoreString("UI/Default"));
    RadirEngine::Material* material = RadirEngine::Canvas::GetDefaultCanvasMaterial();
    EXPECT_NE(material, nullptr);
    // A second request returns the same wrapper, so scripts can compare the material by reference.
    EXPECT_EQ(RadirEngine::Canvas::GetDefaultCanvasMaterial(), material);
    // The slot is emptied before the mapper is destroyed, so the manager table never points at a
    // dead object.
    SetGameManager(kScriptMapperSlot, nullptr);
    DestroyObjectNow(mapper);
    DestroyObjectNow(shader);

    // This wrapper has no native object behind it, so reading a property must raise a managed
    // exception instead of following a null pointer.
    auto* unbound = ScriptApiTests::Unbound<RadirEngine::Canvas>();
    const ScriptApiTests::RaisedException raised = CatchManaged([&] { unbound->get_scaleFactor(); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "");
}

TEST_F(CanvasApi, GroupChangesAreAnnouncedOnlyWhileActive)
{
    Radir::GameObject& holder = Make("Holder", "CanvasGroup");
    // The probe sits on a child, not on the group's own object, so a logged entry proves that the
    // change travels down the hierarchy.
    Radir::GameObject& child = Make("Child", nullptr, holder.GetTransform());
    ScriptingClassPtr probeClass = ScriptingClassFromName("", "", "CanvasProbeScript");
    ASSERT_NE(probeClass, nullptr);
    auto* probe = static_cast<MonoBehaviour*>(AddComponent(child, MonoBehaviour::kClassID, probeClass, nullptr));
    ASSERT_NE(probe, nullptr);
    // These checks come first because an unregistered message or a probe without a handler would
    // also leave the log empty, and the later "no announcement" expectations would pass for the
    // wrong reason.
    const int messageID = GetMessageDispatchTable()->FindMessageID("OnCanvasGroupChanged");
    ASSERT_GE(messageID, 0);
    ASSERT_TRUE(probe->CanHandleNotifyMessage(messageID));
    auto* group = Wrap<RadirEngine::CanvasGroup>(holder.GetComponentExactClass(UI::CanvasGroup::kClassID));
    // Entries logged while the objects were being set up are dropped, so the counts below start
    // from zero.
    ScriptApiTests::BehaviourLog().clear();

    // Alpha is clamped to the top of its range: 1.5 is stored as 1.0, with one announcement.
    group->set_alpha(1.5f);
    EXPECT_EQ(group->get_alpha(), 1.0f);
    EXPECT_EQ(ScriptApiTests::BehaviourLog(), std::vector<std::string> {"Child.OnCanvasGroupChanged"});
    // Alpha already holds 1.0 and interactable is already true, so neither call adds to the log.
    group->set_alpha(1.0f);
    group->set_interactable(true);
    EXPECT_EQ(ScriptApiTests::BehaviourLog().size(), 1u) << "no change, no announcement";
    // This is a real change and brings the log to two entries. With raycast blocking off, the
    // group also rejects a raycast at the tested point.
    group->set_blocksRaycasts(false);
    EXPECT_EQ(ScriptApiTests::BehaviourLog().size(), 2u);
    EXPECT_FALSE(group->IsRaycastLocationValid({1.0f, 2.0f}, nullptr));
    EXPECT_FALSE(group->get_ignoreParentGroups());

    holder.SetActive(false);
    // Cleared after the deactivation, so anything that step logs is not mistaken for an
    // announcement of the alpha change. The new value is still stored; just the message is held
    // back.
    ScriptApiTests::BehaviourLog().clear();
    group->set_alpha(0.5f);
    EXPECT_EQ(group->get_alpha(), 0.5f);
    EXPECT_TRUE(ScriptApiTests::BehaviourLog().empty());
}

// The renderer's natives belong to the drawing side; here a stand-in keeps the values per
// renderer, so the script-side combination can be seen.
std::map<::Object*, int32_t> s_MaterialCounts;
// Material and texture calls in the order they arrive; the count functions leave no entry here.
std::vector<std::string> s_RendererCalls;

// Indexing the map inserts a zero for a renderer not seen before, so an unset count reads as 0.
int32_t StandInGetMaterialCount(ScriptingObjectPtr self)
{
    return s_MaterialCounts[ScriptingObjectGetCachedPtr(self)];
}

// The key is the native object, not the wrapper, so the getter finds the value again from the same
// object.
void StandInSetMaterialCount(ScriptingObjectPtr self, int32_t count)
{
    s_MaterialCounts[ScriptingObjectGetCachedPtr(self)] = count;
}

// Records the slot index alone, which is enough to show where the material went.
void StandInSetMaterial(ScriptingObjectPtr, ScriptingObjectPtr, int32_t index)
{
    s_RendererCalls.push_back("SetMaterial " + std::to_string(index));
}

void StandInSetTexture(ScriptingObjectPtr, ScriptingObjectPtr)
{
    s_RendererCalls.push_back("SetTexture");
}

TEST_F(CanvasApi, SetMaterialWithATextureRaisesTheMaterialCountToAtLeastOne)
{
    // The cast to a plain pointer drops the function's type, so each function's parameters must
    // match its native by hand: the object first, then the script arguments.
    managed::InternalCalls::Add("RadirEngine.CanvasRenderer::get_materialCount()",
        reinterpret_cast<const void*>(&StandInGetMaterialCount));
    managed::InternalCalls::Add("RadirEngine.CanvasRenderer::set_materialCount(System.Int32)",
        reinterpret_cast<const void*>(&StandInSetMaterialCount));
    managed::InternalCalls::Add("RadirEngine.CanvasRenderer::SetMaterial(RadirEngine.Material,System.Int32)",
        reinterpret_cast<const void*>(&StandInSetMaterial));
    managed::InternalCalls::Add(
        "RadirEngine.CanvasRenderer::SetTexture(RadirEngine.Texture)", reinterpret_cast<const void*>(&StandInSetTexture));

    Radir::GameObject& element = Make("Element", "Canvas");
    // Any bound component stands for the renderer: the stand-in only keys on its object.
    auto* renderer = Wrap<RadirEngine::CanvasRenderer>(element.GetComponentExactClass(UI::Canvas::kClassID));
    // The expected count is the larger of the old count and 1: 0 becomes 1, while 3 stays 3 and is
    // not cut down.
    for (const auto& [before, after] : {std::pair {0, 1}, std::pair {3, 3}})
    {
        s_RendererCalls.clear();
        renderer->set_materialCount(before);
        // The typed nulls select the overload taking a material and a texture; bare nulls would
        // not say which one is meant.
        renderer->SetMaterial(static_cast<RadirEngine::Material*>(nullptr), static_cast<RadirEngine::Texture*>(nullptr));
        EXPECT_EQ(renderer->get_materialCount(), after);
        // The material goes into slot 0 first and the texture follows.
        EXPECT_EQ(s_RendererCalls, (std::vector<std::string> {"SetMaterial 0", "SetTexture"}));
    }
    // The keys are addresses of objects TearDown is about to destroy. A later object at the same
    // address would otherwise inherit an old count.
    s_MaterialCounts.clear();
}

TEST_F(CanvasApi, PixelSnappingGoesThroughTheCanvas)
{
    Radir::GameObject& root = Make("Root", "Canvas");
    auto* native = static_cast<UI::Canvas*>(root.GetComponentExactClass(UI::Canvas::kClassID));
    native->SetEnabled(false);
    native->SetRenderMode(UI::Overlay);
    native->SetEnabled(true);
    native->UpdateBatches(true);
    // With the root at the origin, the element adds no offset, so the expected values are plain
    // rounding of the input. This follows the batch update so that the position set here is the
    // one in force.
    root.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Radir::GameObject& element = Make("Element", nullptr, root.GetTransform());

    auto* canvas = Wrap<RadirEngine::Canvas>(native);
    auto* transform = Wrap<RadirEngine::Transform>(element.GetTransform());
    // 10.3 snaps down to 10 and 7.5 snaps to 8. Rounding half up and half to even both give 8, so
    // this case does not tell them apart.
    const RadirEngine::Vector2 snapped = RadirEngine::RectTransformUtility::PixelAdjustPoint({10.3f, 7.5f}, transform, canvas);
    EXPECT_EQ(snapped.x, 10.0f);
    EXPECT_EQ(snapped.y, 8.0f);

    // The tracker keeps nothing.
    RadirEngine::DrivenTransformTracker tracker;
    // There is nothing to compare: the calls just have to accept a null transform and return
    // without raising.
    tracker.Add(canvas, nullptr, 0xFF);
    tracker.Clear();
}
} // namespace

namespace
{
// The vertex-stream calls take their lists as plain objects: a missing list or one of another
// element type is refused before any list changes.
TEST_F(CanvasApi, VertexStreamCallsRefuseMissingListsAndListsOfAnotherType)
{
    using CreateStream = void (*)(void*, void*, void*, void*, void*, void*, void*, void*);
    // The native is called through its untyped signature because the typed script method would not
    // let a list of the wrong element type through. The order is vertices, positions, colors, two
    // uv lists, normals, tangents, indices.
    auto create = reinterpret_cast<CreateStream>(
        managed::InternalCalls::Resolve("RadirEngine.CanvasRenderer::CreateUIVertexStreamInternal"));
    ASSERT_NE(create, nullptr);
    auto* positions = managed::List<RadirEngine::Vector3>::New();
    auto* colors = managed::List<RadirEngine::Color32>::New();
    auto* uvs = managed::List<RadirEngine::Vector2>::New();
    auto* normals = managed::List<RadirEngine::Vector3>::New();
    auto* tangents = managed::List<RadirEngine::Vector4>::New();
    auto* indices = managed::List<int32_t>::New();
    for (int32_t index : {0, 1, 2})
        indices->Add(index);
    // Any list of other elements stands where the vertex list goes.
    auto* notVertices = managed::List<int32_t>::New();
    notVertices->Add(7);
    // A managed list's version moves when it is modified, so an unchanged version and size
    // together show that nothing was written, not even a clear followed by a refill.
    const int32_t version = notVertices->version;

    // Here the vertex list has the wrong type and the positions are missing. The null message is
    // expected, so the null check has to come before the type check.
    const auto missing = CatchManaged([&] { create(notVertices, nullptr, colors, uvs, uvs, normals, tangents, indices); });
    EXPECT_EQ(missing.className, "System.ArgumentException");
    EXPECT_EQ(missing.message, "The vertex stream lists cannot be null");
    // All lists are present now, which leaves the vertex list's element type as the sole reason to
    // refuse.
    const auto wrongType = CatchManaged([&] { create(notVertices, positions, colors, uvs, uvs, normals, tangents, indices); });
    EXPECT_EQ(wrongType.className, "System.ArgumentException");
    EXPECT_EQ(wrongType.message, "A vertex stream list holds elements of another type");
    EXPECT_EQ(notVertices->version, version);
    EXPECT_EQ(notVertices->size, 1);
}
} // namespace

namespace
{
// Position, both uv sets and color vary with the arguments so that swapped vertices or streams
// show up: x = 2 and red = 20 give position (2, 4, 0), uv0 (2, 1) and uv1 (0.5, 2). Fields not set
// here start at zero.
RadirEngine::UIVertex TestVertex(float x, uint8_t red)
{
    RadirEngine::UIVertex vertex {};
    vertex.position = {x, 2.0f * x, 0.0f};
    vertex.normal = {0.0f, 0.0f, -1.0f};
    vertex.color = {red, 0, 0, 255};
    vertex.uv0 = {x, 1.0f};
    vertex.uv1 = {0.5f, x};
    vertex.tangent = {1.0f, 0.0f, 0.0f, -1.0f};
    return vertex;
}

// Scripts split a vertex list into its streams and join streams back through indices; a stray
// index raises and leaves the vertex list as it was.
TEST_F(CanvasApi, ScriptsSplitVertexListsIntoStreamsAndJoinThemBackThroughIndices)
{
    using RadirEngine::CanvasRenderer;
    auto* vertices = managed::List<RadirEngine::UIVertex>::New();
    vertices->Add(TestVertex(1.0f, 10));
    vertices->Add(TestVertex(2.0f, 20));
    auto* positions = managed::List<RadirEngine::Vector3>::New();
    auto* colors = managed::List<RadirEngine::Color32>::New();
    auto* uv0s = managed::List<RadirEngine::Vector2>::New();
    auto* uv1s = managed::List<RadirEngine::Vector2>::New();
    auto* normals = managed::List<RadirEngine::Vector3>::New();
    auto* tangents = managed::List<RadirEngine::Vector4>::New();
    auto* indices = managed::List<int32_t>::New();
    // A marker value: it must survive the seven-list split and be replaced by the eight-list one.
    indices->Add(9);
    CanvasRenderer::SplitUIVertexStreams(vertices, positions, colors, uv0s, uv1s, normals, tangents);
    EXPECT_EQ(indices->get_Count(), 1) << "the seven-list form leaves indices alone";
    // The streams were already filled by the first split. They still hold 2 items afterwards, not
    // 4, so splitting replaces the contents instead of appending. The indices become 0, 1, one per
    // vertex.
    CanvasRenderer::SplitUIVertexStreams(vertices, positions, colors, uv0s, uv1s, normals, tangents, indices);
    ASSERT_EQ(positions->get_Count(), 2);
    EXPECT_EQ(positions->get_Item(1).y, 4.0f);
    EXPECT_EQ(colors->get_Item(1).r, 20);
    EXPECT_EQ(uv1s->get_Item(0).y, 1.0f);
    EXPECT_EQ(tangents->get_Item(0).w, -1.0f);
    ASSERT_EQ(indices->get_Count(), 2);
    EXPECT_EQ(indices->get_Item(0), 0);
    EXPECT_EQ(indices->get_Item(1), 1);

    auto* joined = managed::List<RadirEngine::UIVertex>::New();
    auto* order = managed::List<int32_t>::New();
    // Repeats and reordering are allowed: the result is vertex 1, 0, 1. Its length of 3 comes from
    // the indices, not from the 2 items in each stream.
    for (int32_t index : {1, 0, 1})
        order->Add(index);
    CanvasRenderer::CreateUIVertexStream(joined, positions, colors, uv0s, uv1s, normals, tangents, order);
    ASSERT_EQ(joined->get_Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        const RadirEngine::UIVertex expected = vertices->get_Item(order->get_Item(i));
        const RadirEngine::UIVertex actual = joined->get_Item(i);
        // Comparing the whole structure also covers fields that no single expectation names.
        EXPECT_EQ(std::memcmp(&expected, &actual, sizeof(expected)), 0) << i;
    }

    // The streams hold items 0 and 1, so 2 is the first index out of range. It comes after three
    // valid ones, so the unchanged count shows that a late bad index leaves no partly joined
    // result.
    order->Add(2);
    const auto stray = CatchManaged(
        [&] { CanvasRenderer::CreateUIVertexStream(joined, positions, colors, uv0s, uv1s, normals, tangents, order); });
    EXPECT_EQ(stray.className, "System.ArgumentException");
    EXPECT_EQ(joined->get_Count(), 3) << "the vertex list is left as it was";
}

// A script's mesh reaches the native renderer: its shared data and submeshes.
TEST_F(CanvasApi, SetMeshHandsTheMeshToTheNativeRenderer)
{
    Radir::GameObject& canvas = Make("Canvas", "Canvas");
    Radir::GameObject& element = Make("Element", "CanvasRenderer", canvas.GetTransform());
    auto* native = static_cast<UI::CanvasRenderer*>(element.GetComponentExactClass(UI::CanvasRenderer::kClassID));
    ASSERT_NE(native, nullptr);
    auto* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // One triangle over three corners, placed in submesh 0, gives the single submesh expected
    // below.
    const Vector3f corners[3] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    const uint32_t triangle[3] = {0, 1, 2};
    mesh->SetVertices(corners, 3);
    mesh->SetTriangles(triangle, 3, 0);
    Wrap<RadirEngine::CanvasRenderer>(native)->SetMesh(Wrap<RadirEngine::Mesh>(mesh));
    EXPECT_NE(native->GetMeshData(), nullptr);
    EXPECT_EQ(native->GetSubMeshCount(), 1u);
    // A null mesh is a valid argument and makes the renderer drop its mesh data. Doing this first
    // means the mesh is no longer in use when it is destroyed.
    Wrap<RadirEngine::CanvasRenderer>(native)->SetMesh(nullptr);
    EXPECT_EQ(native->GetMeshData(), nullptr);
    // The mesh is not a game object recorded by the fixture, so the test destroys it itself.
    DestroyObjectNow(mesh);
}
} // namespace
