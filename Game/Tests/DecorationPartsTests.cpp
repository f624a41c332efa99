/*
 * Exercises small decoration scripts: grid snapping, style switching, emission groups, bursts,
 * spawning and waves. Apart from the pure snapping rule, each test builds scene objects, fills in
 * the script's fields, then steps a frame or calls the script and reads back transforms, materials
 * or recorded emissions. The fixture registers the bindings these scripts need and destroys the
 * materials and textures it made. Fields are set before the frame or activation that makes the
 * script read them.
 */
#include "Game/Flow/LevelReferences.h"
#include "Game/Play/Decoration/BoostEndBurst.h"
#include "Game/Play/Decoration/ColourByStyle.h"
#include "Game/Play/Decoration/DespawnTarget.h"
#include "Game/Play/Decoration/EmissionToggleGroup.h"
#include "Game/Play/Decoration/GridSnap.h"
#include "Game/Play/Decoration/SpawnInPlace.h"
#include "Game/Play/Decoration/TextureByStyle.h"
#include "Game/Play/Decoration/WaveByRunnerX.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Motion/SpeedBoost.h"
#include "Game/Tests/CameraEffectNatives.h"
#include "Game/Tests/PlayLevel.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/MaterialBindingCalls.h"
#include "Runtime/MeshRendering/RendererBindingCalls.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"

#include <cmath>
#include <optional>

namespace GameTests
{
using RadirEngine::Vector3;

// Owns the materials and textures its helpers create, because these are assets and not part of any
// scene object.
class DecorationParts : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        RegisterEffectRecorders();
        // Binding calls stay registered between tests in one process, so one renderer call is
        // looked up to decide for both sets. Registering only one of the sets elsewhere would
        // break this check.
        if (managed::InternalCalls::Resolve("RadirEngine.Renderer::get_sharedMaterial") == nullptr)
        {
            RegisterMaterialBindingCalls();
            RegisterRendererBindingCalls();
        }
    }
    void TearDown() override
    {
        // Instance IDs are kept instead of pointers, so an asset that is already gone looks up as
        // null and is skipped rather than destroyed twice.
        for (InstanceID id : m_Assets)
            if (::Object* object = ::Object::IDToPointer(id))
                DestroyObjectNow(object);
        PlayLevelTest::TearDown();
    }

    // A material with the main texture slot its shader would declare.
    RadirEngine::Material* NewMaterial()
    {
        Radir::Material* native = Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
        m_Assets.push_back(native->GetInstanceID());
        int32_t slot = -1;
        FastPropertyName::Init(slot, "_MainTex");
        // The subscript is used for its side effect: it inserts a default entry for the slot,
        // where a texture can then be stored.
        native->GetSavedProperties().m_TexEnvs[slot];
        return static_cast<RadirEngine::Material*>(GetManagedWrapper(native));
    }
    RadirEngine::RenderTexture* NewTexture()
    {
        auto* texture = managed::New<RadirEngine::RenderTexture>();
        texture->Construct(4, 4, 0);
        m_Assets.push_back(texture->GetInstanceID());
        return texture;
    }
    // The scene's layout with the variant, made on first use; none while the variant is empty.
    void SetLayout(std::optional<int32_t> variant)
    {
        // An empty variant leaves a layout made earlier in place, so a case that needs no layout
        // has to run before the first one with a variant.
        if (!variant.has_value())
            return;
        if (m_Layout == nullptr)
            m_Layout = Script<Game::LevelLayout>(Object("Layout", 0.0f, 0.0f));
        m_Layout->styleVariant = *variant;
    }

    // Null until a variant is first set, then reused, with only its variant changing between
    // cases.
    Game::LevelLayout* m_Layout = nullptr;

    std::vector<InstanceID> m_Assets;
};

TEST(GridSnapRule, RoundsToTheCellWithHalvesToEvenThenShifts)
{
    const struct
    {
        // Halves go to the even cell: 2.5 gives 2 and 3.5 gives 4. With a cell of 0.5, 1.3 is 2.6
        // cells, rounds to 3, gives 1.5 and shifts to 1.6. With a cell of 2, -3 is -1.5 cells,
        // which rounds to -2 and gives -4. The offset is added after rounding, so results need not
        // lie on the grid.
        Vector3 position, cell, offset, expected;
    } cases[] = {
        {{2.5f, 3.5f, -0.5f}, {1, 1, 1}, {0, 0, 0}, {2.0f, 4.0f, 0.0f}},
        {{1.3f, 0.74f, 7.0f}, {0.5f, 0.5f, 2.0f}, {0.1f, 0, 0}, {1.6f, 0.5f, 8.0f}},
        {{-3.0f, 0.0f, 0.0f}, {2, 1, 1}, {0, 0.25f, 0}, {-4.0f, 0.25f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        const Vector3 snapped = Game::GridSnap::Snapped(c.position, c.cell, c.offset);
        EXPECT_NEAR(snapped.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(snapped.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(snapped.z, c.expected.z, 1e-5f);
    }
}

TEST_F(DecorationParts, StyleSwitchersPickByTheLayoutsVariantAndLeaveOtherVariantsAlone)
{
    const RadirEngine::Color white {1, 1, 1, 1};
    const RadirEngine::Color red {1, 0, 0, 1};
    const RadirEngine::Color blue {0, 0, 1, 1};
    const RadirEngine::Color grey {0.5f, 0.5f, 0.5f, 1};
    const struct
    {
        std::optional<int32_t> variant;
        int texture; // 0 none set, 1 A, 2 B
        RadirEngine::Color colour;
    } cases[] = {{std::nullopt, 1, white}, {0, 1, red}, {1, 2, blue}, {2, 0, grey}}; // no layout first
    // Without a layout the switchers fall back to texture A and the default white. Variant 0 picks
    // A and red, 1 picks B and blue, and 2 matches neither, so the material keeps no texture and
    // its grey.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.variant.value_or(-1));
        SetLayout(c.variant);
        Radir::GameObject& holder = Object("Styled", 0.0f, 0.0f);
        auto* textures = Script<Game::TextureByStyle>(holder);
        textures->textureA = NewTexture();
        textures->textureB = NewTexture();
        auto* renderer = Wrapper<RadirEngine::GameObject>(holder)->AddComponent<RadirEngine::SpriteRenderer>();
        renderer->set_sharedMaterial(NewMaterial());
        textures->rendererRef = renderer;
        auto* colours = Script<Game::ColourByStyle>(holder);
        EXPECT_EQ(colours->defaultColour.g, 1.0f);
        colours->colourA = red;
        colours->colourB = blue;
        colours->targetMaterial = NewMaterial();
        // Grey is set beforehand as a marker: it differs from each colour the script could write,
        // so an untouched material can be told apart.
        colours->targetMaterial->SetColorByName(managed::String::NewFromUTF8("_Color"), grey);
        Frames(1);
        RadirEngine::Texture* expected
            = c.texture == 0 ? nullptr : (c.texture == 1 ? textures->textureA : textures->textureB);
        EXPECT_EQ(renderer->get_sharedMaterial()->GetMainTexture(), expected);
        const RadirEngine::Color colour
            = colours->targetMaterial->GetColorByName(managed::String::NewFromUTF8("_Color"));
        // Red and blue are enough to separate the outcomes: white is 1 and 1, red 1 and 0, blue 0
        // and 1, grey 0.5 and 0.5.
        EXPECT_EQ(colour.r, c.colour.r);
        EXPECT_EQ(colour.b, c.colour.b);
    }
}

TEST_F(DecorationParts, AnEmissionGroupStartsOffAndSwitchesEverySystemTogether)
{
    Rendering().active = true;
    Radir::GameObject& holder = Object("Group", 0.0f, 0.0f);
    // The holder is switched off before the script is added, so the script does not wake until its
    // systems array is filled in. Activation then triggers the initial switch-off without any
    // frame being stepped.
    holder.SetActive(false);
    auto* systems = managed::ArrayOf<RadirEngine::ParticleSystem*>::New(3);
    const char* names[] = {"Sparks", "Smoke", "Missing"};
    // Stops at 2 on purpose, which leaves the third array element null to stand for the missing
    // system.
    for (int i = 0; i < 2; ++i)
        (*systems)[i] = Wrapper<RadirEngine::ParticleSystem>(
            Add<ScriptApiTests::stand_in::ParticleSystem>(Object(names[i], 0.0f, 0.0f), [](auto&) {}));
    auto* group = Script<Game::EmissionToggleGroup>(holder);
    group->systems = systems;
    holder.SetActive(true);
    EXPECT_EQ(Rendering().calls, (std::vector<std::string> {"emission Sparks 0", "emission Smoke 0"}))
        << "off from the start; a missing system is skipped";
    // Drops the calls made on activation, so the next comparison sees just the two explicit
    // switches, in array order.
    Rendering().calls.clear();
    group->EnableAll();
    group->DisableAll();
    EXPECT_EQ(Rendering().calls,
        (std::vector<std::string> {"emission Sparks 1", "emission Smoke 1", "emission Sparks 0", "emission Smoke 0"}));
}

TEST_F(DecorationParts, ABoostEndBurstsOneParticleWhereItsTargetIsThen)
{
    Radir::GameObject& holder = Object("Burst", 0.0f, 0.0f);
    auto& particles = Add<ScriptApiTests::stand_in::ParticleSystem>(holder, [](auto&) {});
    auto* burst = Script<Game::BoostEndBurst>(holder);
    burst->boost = Script<Game::SpeedBoost>(Object("Boost", 0.0f, 0.0f));
    burst->particles = Wrapper<RadirEngine::ParticleSystem>(particles);
    RadirEngine::Transform* target = Wrapper<RadirEngine::Transform>(*Object("Target", 3.0f, 4.0f).GetTransform());
    burst->target = target;
    Frames(1);
    EXPECT_TRUE(EmittedParams().empty());
    // The target moves after the frame and before the boost ends. A burst at x = 7 therefore shows
    // that the position is read at the event, as one stored earlier would give 3.
    target->set_position({7.0f, 1.0f, 0.0f});
    burst->boost->EndBoost();
    ASSERT_EQ(EmittedParams().size(), 1u);
    EXPECT_EQ(Logged("emit:1"), 1);
    const RadirEngine::ParticleSystemEmitParams& params = EmittedParams().front();
    // An emit parameter overrides the system's own setting only when its flag is set, so the flags
    // matter as much as the values.
    EXPECT_TRUE(params.m_PositionSet && params.m_StartSizeSet && params.m_StartLifetimeSet && params.m_StartColorSet);
    EXPECT_EQ(params.m_Particle.m_Position.x, 7.0f);
    EXPECT_EQ(params.m_Particle.m_StartSize, 2.0f);
}

TEST_F(DecorationParts, SpawnedCopiesTakeTheSpawnersPlaceAndDespawnedUnpooledOnesGo)
{
    Radir::GameObject& parent = Object("Shelf", 10.0f, 0.0f);
    Radir::GameObject& spawnerObject = Object("Spawner", 0.0f, 0.0f);
    spawnerObject.GetTransform()->SetParent(parent.GetTransform());
    RadirEngine::Transform* place = Wrapper<RadirEngine::Transform>(*spawnerObject.GetTransform());
    // Local values are assigned after parenting, so they hold whatever parenting does to the local
    // pose.
    place->set_localPosition({1.0f, 2.0f, 3.0f});
    place->set_localScale({2.0f, 2.0f, 2.0f});
    auto* spawner = Script<Game::SpawnInPlace>(spawnerObject);
    // The prefab stands far away at x = -50, so a copy that kept its own place would fail the
    // checks below.
    spawner->prefab = Wrapper<RadirEngine::GameObject>(Object("Lamp", -50.0f, 0.0f));
    RadirEngine::GameObject* copy = Game::SpawnInPlace::SpawnCopy(spawner, spawner->prefab);
    Track(copy);
    RadirEngine::Transform* placed = copy->get_transform();
    EXPECT_EQ(placed->get_parent(), place->get_parent());
    EXPECT_TRUE(Vector3::op_Equality(placed->get_localPosition(), {1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(Vector3::op_Equality(placed->get_localScale(), {2.0f, 2.0f, 2.0f}));
    // The shelf at x = 10 plus the local 1 gives 11, which confirms that the copy hangs under the
    // same parent and did not take local values as world ones.
    EXPECT_EQ(placed->get_position().x, 11.0f);

    auto* despawn = Script<Game::DespawnTarget>(Object("Despawner", 0.0f, 0.0f));
    despawn->target = copy;
    despawn->Despawn();
    // Destruction is deferred, so it must be flushed before the copy can be seen as gone.
    FlushDestroy();
    EXPECT_FALSE(IsLive(copy)) << "an instance that no pool made is destroyed";
}

TEST_F(DecorationParts, AWaveFollowsTheRunnersXAroundItsBase)
{
    Radir::GameObject& runner = Object("Runner", 0.0f, 0.0f);
    Rigidbody2D& body = Body(runner, 0.0f);
    auto* references = Script<Game::LevelReferences>(Object("References", 0.0f, 0.0f));
    references->runnerBody = Wrapper<RadirEngine::Rigidbody2D>(body);
    auto* wave = Script<Game::WaveByRunnerX>(Object("Wave", 0.0f, 5.0f));
    EXPECT_EQ(wave->frequency, 1.0f);
    wave->amplitude = {0.0f, 2.0f, 0.0f};
    wave->phase = 0.5f;
    RadirEngine::Transform* runnerTransform = Wrapper<RadirEngine::Transform>(*runner.GetTransform());
    // The heights fit 5 + 2 sin(2π(x + 0.5)), with the phase counted in whole turns. At x = 0.25
    // the sine of 1.5π is -1 and gives 3; at 0.75 it is 1 and gives 7. One unit further, at 1.75,
    // the wave repeats.
    const struct
    {
        float runnerX;
        float y;
    } cases[] = {{0.0f, 5.0f}, {0.25f, 3.0f}, {0.5f, 5.0f}, {0.75f, 7.0f}, {1.75f, 7.0f}};
    for (const auto& c : cases)
    {
        runnerTransform->set_position({c.runnerX, 0.0f, 0.0f});
        Frames(1);
        // The height is measured from the starting y of 5 in each case; offsets that piled up from
        // frame to frame would drift away from the table. Having no parent, the object has equal
        // local and world positions.
        EXPECT_NEAR(wave->get_transform()->get_localPosition().y, c.y, 1e-4f) << c.runnerX;
    }
}
} // namespace GameTests
