/*
 * Turns a level's JSON description into scene objects through a `LevelSceneWriter`, and reads the
 * few level-wide values that make up a `SampleLevelFrame`. The build walks the "parts" list in
 * order, and a part's "kind" selects the member function that makes it. Blocks and bodies are
 * remembered by name as they are made, so a part that refers to another must come after it in the
 * list. A faulty description is thrown as a `DescriptionError` from wherever it is noticed;
 * callers of the public functions get false and an error string.
 */
#include "Tools/SampleDataBuilder/SampleLevelGeometry.h"

#include "Game/Play/Areas/AreaList.h"
#include "Game/Play/Areas/AreaZone.h"
#include "Game/Play/Areas/HintArea.h"
#include "Game/Play/Level/Checkpoint.h"
#include "Game/Play/Level/CheckpointTracker.h"
#include "Game/Play/Level/ColourPalette.h"
#include "Game/Play/Level/ColourSwitchTrigger.h"
#include "Game/Play/Level/MaterialTagSwap.h"
#include "Game/Play/Level/SwapRegistry.h"
#include "Game/Play/Level/ZoneFlags.h"
#include "Game/Play/Motion/ApproachRotation.h"
#include "Game/Play/Motion/ForceZone.h"
#include "Game/Play/Motion/OscillatingPlatform.h"
#include "Game/Play/Motion/PhysicsActivationRange.h"
#include "Game/Play/Motion/RunnerSyncedMover.h"
#include "Game/Play/Motion/SpringSuspension.h"
#include "Game/Play/Motion/VisibleRotator.h"
#include "Game/Play/Pickups/BonusCollectible.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickup.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/Collectible.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Procedural/BezierSpline.h"
#include "Game/Play/Procedural/SplineWalker.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/CoreServices/Math/FloatUtilities.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/MeshRendering/SpriteRenderer.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Joints/SpringJoint2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "Tools/SampleDataBuilder/LevelSceneWriter.h"
#include "Tools/SampleDataBuilder/SampleLevelDescription.h"
#include "Tools/SampleDataBuilder/SampleLevelScene.h"
#include "Tools/SampleDataBuilder/SampleLevelScenery.h"
#include "Tools/SampleDataBuilder/SamplePickupLook.h"
#include "Tools/SampleDataBuilder/SampleStrings.h"

#include <array>
#include <fstream>
#include <map>

using Json = LevelDescription::Json;

namespace
{
// The surfaces a block can have: the two colour modes', the shared one, and a hazard, which
// carries none of the three tags (so it kills at a touch).
struct SurfaceKind
{
    const char* name;
    // Null for the hazard, which `TagNumber` turns into 0, the number of none of the three tags.
    const char* tag;
    ColorRGBAf colour;
};
// Searched by name, so the order of the rows is free. A new row also belongs in the list of names
// in the message `Surface` throws.
constexpr SurfaceKind kSurfaces[] = {
    {"mode1", kSampleMode1Tag, kSampleMode1Colour},
    {"mode2", kSampleMode2Tag, kSampleMode2Colour},
    {"shared", kSampleSharedTag, ColorRGBAf(0.55f, 0.55f, 0.6f, 1.0f)},
    {"hazard", nullptr, ColorRGBAf(0.85f, 0.1f, 0.55f, 1.0f)},
};
constexpr ColorRGBAf kPickupAColour(1.0f, 0.85f, 0.1f, 1.0f);
constexpr ColorRGBAf kPickupBColour(0.3f, 0.9f, 0.4f, 1.0f);
constexpr ColorRGBAf kBoostColour(0.3f, 0.95f, 0.95f, 1.0f);
constexpr ColorRGBAf kCheckpointColour(0.2f, 0.6f, 1.0f, 1.0f);
// The switch, force zone and plain zone colours have an alpha below 1, so what lies behind these
// triggers stays visible through them.
constexpr ColorRGBAf kSwitchColour(1.0f, 1.0f, 1.0f, 0.55f);
constexpr ColorRGBAf kForceColour(0.75f, 0.95f, 1.0f, 0.3f);
constexpr ColorRGBAf kZoneColour(1.0f, 1.0f, 1.0f, 0.15f);
constexpr ColorRGBAf kMovingSceneryColour(0.95f, 0.55f, 0.15f, 1.0f);
constexpr ColorRGBAf kSceneryPostColour(0.45f, 0.3f, 0.2f, 1.0f);
constexpr ColorRGBAf kFinishColour(1.0f, 1.0f, 1.0f, 1.0f);
constexpr ColorRGBAf kFinishFlagColour(0.1f, 0.1f, 0.1f, 1.0f);

using LevelDescription::Colour;
using LevelDescription::Number;
using LevelDescription::String;
using LevelDescription::Triple;
using LevelDescription::Vector;
using DescriptionError = LevelDescription::Error;

// Takes all three components, so a rotator can also turn about an axis that is not the view's.
RadirEngine::Vector3 Axis(const Json& part, const char* key)
{
    const std::array<float, 3> xyz = Triple(part, key, "x, y, z");
    return RadirEngine::Vector3 {xyz[0], xyz[1], xyz[2]};
}

// Turned about z (the view's axis) by degrees.
RadirEngine::Vector3 Turned(float degrees)
{
    // One degree gives (0, 0, 1), which `BuildRotator` also uses as its default axis.
    return RadirEngine::Vector3 {0.0f, 0.0f, degrees};
}

// The reference points into the constant table above, so it can be kept as long as the program
// runs. A name that matches no row throws instead of falling back to a default: a misspelt
// "hazard" must not become harmless ground.
const SurfaceKind& Surface(const Json& part, const char* key = "surface")
{
    const std::string name = String(part, key);
    for (const SurfaceKind& surface : kSurfaces)
        if (name == surface.name)
            return surface;
    throw DescriptionError {"no surface '" + name + "' (mode1, mode2, shared, hazard)"};
}

// A hint shows its key where a language has no text for it.
bool HasTextInEveryLanguage(const std::string& key)
{
    // The first entry with the key decides. A key that is in no entry counts as having no text,
    // the same as an entry with an empty string in either language.
    for (const SampleString& text : GetSampleStrings())
        if (key == text.key)
            return *text.english != '\0' && *text.german != '\0';
    return false;
}

// The number a tag is stored under: 20000 plus its place in the list below, so mode 1 is 20000,
// mode 2 is 20001 and shared is 20002. Reordering the list would change the tags of the blocks
// built from it. Null and unknown names give 0.
int TagNumber(const char* name)
{
    int offset = 0;
    for (const char* tag : {kSampleMode1Tag, kSampleMode2Tag, kSampleSharedTag})
    {
        // The null test has to come first, since comparing a string with a null pointer is
        // undefined.
        if (name != nullptr && std::string(tag) == name)
            return 20000 + offset;
        ++offset;
    }
    return 0;
}

// An axis-aligned stretch of the level: "from" and "to" along x, "bottom" and "top" along y.
struct Extent
{
    // "to" should be greater than "from" and "top" greater than "bottom": the width and height are
    // plain differences and end up as an object's scale.
    float from, to, bottom, top;

    // The ends along x have no default, while the heights fall back to what the caller passes, so
    // each part kind has its own usual height. For example, a block from 10 to 14 with the
    // defaults -0.5 and 0.5 has its centre at (12, 0) and measures 4 by 1.
    static Extent Of(const Json& part, float bottom = 0.0f, float top = 0.0f)
    {
        return {Number(part, "from"), Number(part, "to"), Number(part, "bottom", bottom), Number(part, "top", top)};
    }
    float X() const { return (from + to) / 2.0f; }
    float Y() const { return (bottom + top) / 2.0f; }
    float Width() const { return to - from; }
    float Height() const { return top - bottom; }
};

// Builds one level. It holds plain pointers to what the writer makes and deletes none of it; its
// maps only serve to connect later parts to earlier ones, and go away with the builder.
class GeometryBuilder
{
public:
    GeometryBuilder(LevelSceneWriter& writer, Sprite& sprite, Game::RunnerColourMode* colourMode)
        : m_Writer(writer)
        , m_Sprite(sprite)
        , m_ColourMode(colourMode)
    {
    }

    // Null until `Build` has run, and still null after it when the level has no "area" part.
    Game::AreaList* Areas() const { return m_AreaList; }

    void Build(const Json& level)
    {
        // The registries are stored ahead of the parts, so that they awake before the pickups,
        // checkpoints and swaps that register with them.
        BuildCounters();
        const auto parts = level.find("parts");
        // Only a missing list or one of another type is an error. An empty list passes and gives a
        // level with just the counters and the finish post.
        if (parts == level.end() || !parts->is_array())
            throw DescriptionError {"the level has no 'parts' list"};
        for (const Json& part : *parts)
            BuildPart(part);
        // The list after its areas: it collects its children's areas as it awakes, and a script
        // stored before them awakes before they have their script objects (it would find none).
        if (m_Areas != nullptr)
            m_AreaList = m_Writer.Script<Game::AreaList>(m_Areas);
        BuildFinishPost(Number(level, "finish"));
    }

private:
    using Maker = void (GeometryBuilder::*)(const Json&);

    // Finds the member function for the part's kind and calls it on this builder. The table is
    // static, so it is filled once, at the first part; a new kind needs a row here as well as its
    // function.
    void BuildPart(const Json& part)
    {
        static const std::map<std::string, Maker> kMakers = {
            {"block", &GeometryBuilder::BuildBlock},
            {"pickup", &GeometryBuilder::BuildPickup},
            {"checkpoint", &GeometryBuilder::BuildCheckpoint},
            {"colourSwitch", &GeometryBuilder::BuildColourSwitch},
            {"tagSwap", &GeometryBuilder::BuildTagSwap},
            {"forceZone", &GeometryBuilder::BuildForceZone},
            {"zone", &GeometryBuilder::BuildZone},
            {"spring", &GeometryBuilder::BuildSpring},
            {"mover", &GeometryBuilder::BuildMover},
            {"splineWalker", &GeometryBuilder::BuildSplineWalker},
            {"area", &GeometryBuilder::BuildArea},
            {"palette", &GeometryBuilder::BuildPalette},
            {"approachRotation", &GeometryBuilder::BuildApproachRotation},
            {"rotator", &GeometryBuilder::BuildRotator},
            {"physicsRange", &GeometryBuilder::BuildPhysicsRange},
        };
        const std::string kind = String(part, "kind");
        const auto maker = kMakers.find(kind);
        // Asked only when the table has no row, so a kind known to both would be built here.
        // Scenery kinds are skipped without an error; anything else unknown is refused below.
        if (maker == kMakers.end() && IsSampleSceneryPart(kind))
            return; // built with the scenery, once the camera is there
        if (maker == kMakers.end())
            throw DescriptionError {"no part kind '" + String(part, "kind") + "'"};
        (this->*maker->second)(part);
        // The makers return quietly when the writer gives them no object. This check after each
        // part is what turns a failure the writer has recorded into an error, and it does so while
        // the part to blame is still known, so its JSON can go into the message.
        if (!m_Writer.ok())
            throw DescriptionError {"an object of " + part.dump() + " could not be made"};
    }

    // The per-scene registries the pickups, checkpoints and swaps register with.
    void BuildCounters()
    {
        Radir::GameObject* counters = m_Writer.Object("Counters", 0.0f, 0.0f);
        if (counters == nullptr)
            return;
        m_Writer.Activate(counters);
        m_Writer.Script<Game::CollectibleCounter>(counters);
        m_Writer.Script<Game::BonusCollectibleCounter>(counters);
        m_Writer.Script<Game::BoostPickupCounter>(counters);
        m_Writer.Script<Game::SwapRegistry>(counters);
        m_Writer.Script<Game::CheckpointTracker>(counters);
    }

    // The orders used in this builder run from -2 for barrier posts, through -1 for zones and
    // moving scenery and 0 for blocks, to 1 for markers, gates and swap overlays. A higher order
    // is drawn over a lower one, and all of them stay below the runner's 2.
    SpriteRenderer* Draw(Radir::GameObject& gameObject, const ColorRGBAf& colour, int16_t order)
    {
        SpriteRenderer* renderer = m_Writer.Native<SpriteRenderer>(gameObject);
        if (renderer == nullptr)
            return nullptr;
        // The slot has to exist before the material can be put into it.
        renderer->SetMaterialCount(1);
        renderer->SetMaterialInstanceID(SpriteRenderer::GetDefaultMaterialInstanceID(), 0);
        // Everything drawn here shares the one sprite; the object's scale gives it its size.
        renderer->SetSprite(m_Sprite.GetInstanceID());
        renderer->SetColor(colour);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // An object scaled over the extent, with a unit box collider (a trigger or not).
    Radir::GameObject* Box(const char* name, const Extent& extent, int layer, bool trigger)
    {
        // Placed at the centre, because the scale spreads the object equally to both sides. An
        // extent from 10 to 14 gives x 12 and a scale of 4, which covers 10 to 14 again.
        Radir::GameObject* box = m_Writer.Object(name, extent.X(), extent.Y());
        if (box == nullptr)
            return nullptr;
        box->SetLayer(layer);
        box->GetTransform()->SetLocalScale(Vector3f(extent.Width(), extent.Height(), 1.0f));
        if (BoxCollider2D* collider = m_Writer.Native<BoxCollider2D>(*box))
        {
            // The collider stays one unit wide, since the object's scale applies to it too. Giving
            // it the extent's size would count that twice: a width of 4 would become 16.
            collider->m_Size = Vector2f(1.0f, 1.0f);
            collider->m_IsTrigger = trigger ? 1 : 0;
        }
        m_Writer.Activate(box);
        return box;
    }

    // A surface: ground, a wall, a ceiling, a hazard; drawn in its surface's colour.
    Radir::GameObject* Surface(const char* name, const SurfaceKind& surface, const Extent& extent, int16_t order = 0)
    {
        // Hazards go through here as well: they are solid and on the ground layer like the other
        // surfaces, and only their tag and colour differ.
        Radir::GameObject* block = Box(name, extent, kSampleGroundLayer, false);
        if (block == nullptr)
            return nullptr;
        block->SetTag(uint16_t(TagNumber(surface.tag)));
        m_Renderers[block] = Draw(*block, surface.colour, order);
        return block;
    }

    void BuildBlock(const Json& part)
    {
        const std::string name = String(part, "name", "Block");
        // The leading `::` is needed to reach the lookup function, as the member function of the
        // same name hides it inside the class.
        Radir::GameObject* block = Surface(name.c_str(), ::Surface(part), Extent::Of(part, -0.5f, 0.5f));
        // A repeated name replaces the earlier block, so a swap finds the latest one made before
        // it. Blocks without a name all share the entry "Block".
        if (block != nullptr)
            m_Named[name] = block;
    }

    // A trigger circle of the zone layer, drawn small in its colour (or, not `drawn`, left to its
    // children).
    Radir::GameObject* Marker(
        const char* name, const ColorRGBAf& colour, float x, float y, float size, bool drawn = true)
    {
        Radir::GameObject* marker = m_Writer.Object(name, x, y);
        if (marker == nullptr)
            return nullptr;
        marker->SetLayer(kSampleZoneLayer);
        marker->GetTransform()->SetLocalScale(Vector3f(size, size, 1.0f));
        if (CircleCollider2D* circle = m_Writer.Native<CircleCollider2D>(*marker))
        {
            // Half a unit, so that the scale is the circle's diameter: a size of 0.5 gives a
            // radius of 0.25 in the level.
            circle->m_Radius = 0.5f;
            circle->m_IsTrigger = 1;
        }
        if (drawn)
            Draw(*marker, colour, 1);
        m_Writer.Activate(marker);
        return marker;
    }

    // The position is passed in instead of read from the part, because a pickup carried on a
    // spline starts at the spline's first point. The marker is returned even when its motion could
    // not be made, and null when there is no marker, so that the caller can add a script of its
    // own to it.
    Radir::GameObject* Pickup(const Json& part, float x, float y)
    {
        const std::string type = String(part, "type");
        // Each drawn by a look of its own, which its collect motion moves.
        if (type == "a")
        {
            Radir::GameObject* pickup = Marker("Pickup", kPickupAColour, x, y, 0.5f, false);
            Animation* motion = pickup != nullptr
                ? BuildSamplePickupCollectMotion(m_Writer, *pickup, m_Sprite, kPickupAColour)
                : nullptr;
            // The script is added only once there is a motion for it to refer to.
            if (auto* collectible = motion != nullptr ? m_Writer.Script<Game::Collectible>(pickup) : nullptr)
                collectible->collectAnimation = Wrapper<RadirEngine::Animation>(motion);
            return pickup;
        }
        if (type == "b")
        {
            Radir::GameObject* pickup = Marker("Bonus pickup", kPickupBColour, x, y, 0.6f, false);
            // Here the result only tells whether the motion was made; unlike the other two types,
            // the script is given no reference to it.
            if (pickup != nullptr && BuildSampleBonusCollectMotion(m_Writer, *pickup, m_Sprite, kPickupBColour))
                m_Writer.Script<Game::BonusCollectible>(pickup);
            return pickup;
        }
        // Tested before the marker is made, so an unknown type leaves no object behind.
        if (type != "boost")
            throw DescriptionError {"no pickup type '" + type + "' (a, b, boost)"};
        Radir::GameObject* pickup = Marker("Boost pickup", kBoostColour, x, y, 0.6f, false);
        Animation* motion
            = pickup != nullptr ? BuildSamplePickupCollectMotion(m_Writer, *pickup, m_Sprite, kBoostColour) : nullptr;
        if (auto* boost = motion != nullptr ? m_Writer.Script<Game::BoostPickup>(pickup) : nullptr)
        {
            boost->collectAnimation = Wrapper<RadirEngine::Animation>(motion);
            // The casts drop any fraction: a "value" of 2.9 becomes 2.
            boost->value = int32_t(Number(part, "value", 1.0f));
            boost->requiredLevel = int32_t(Number(part, "requiredLevel", 0.0f));
        }
        return pickup;
    }

    void BuildPickup(const Json& part) { Pickup(part, Number(part, "x"), Number(part, "y")); }

    void BuildCheckpoint(const Json& part)
    {
        // With the default height of 1.5 and a size of 2, the circle reaches from 0.5 to 2.5 along
        // y.
        Radir::GameObject* marker
            = Marker("Checkpoint", kCheckpointColour, Number(part, "x"), Number(part, "y", 1.5f), 2.0f);
        if (auto* checkpoint = m_Writer.Script<Game::Checkpoint>(marker))
        {
            checkpoint->colourMode = int32_t(Number(part, "colourMode"));
            // The runner's layer alone, so that other objects passing through do not count.
            checkpoint->layerMask = Mask(kSampleRunnerLayer);
        }
    }

    // A gate across the run that toggles the runner's colour as it passes.
    void BuildColourSwitch(const Json& part)
    {
        // The middle of the gate, which is 0.3 wide: at x 20 it covers 19.85 to 20.15.
        const float x = Number(part, "x");
        Radir::GameObject* gate
            = Box("Colour switch", {x - 0.15f, x + 0.15f, Number(part, "bottom", 0.5f), Number(part, "top", 3.5f)},
                kSampleZoneLayer, true);
        if (gate == nullptr)
            return;
        Draw(*gate, kSwitchColour, 1);
        if (auto* trigger = m_Writer.Script<Game::ColourSwitchTrigger>(gate))
        {
            trigger->layerMask = Mask(kSampleRunnerLayer);
            // The same object for every gate of the level, so each one toggles the colour the last
            // one left.
            trigger->colourMode = m_ColourMode;
        }
    }

    // The swap's carrier is an overlay in the swapped surface's colour over the named block: the
    // block takes the swapped tag at start; a restore gives the block its own tag back and hides the
    // overlay, so what the runner sees is what the rule applies.
    void BuildTagSwap(const Json& part)
    {
        const std::string target = String(part, "target");
        const auto found = m_Named.find(target);
        // Only blocks already built are in the map, so the swap has to follow its target in the
        // list.
        if (found == m_Named.end())
            throw DescriptionError {"no block named '" + target + "' before the swap"};
        // The surface the block is swapped to, not its own.
        const SurfaceKind& surface = ::Surface(part);
        Transform* block = found->second->GetTransform();
        // Local values can be copied as they are, because both the block and the overlay are made
        // without a parent. The overlay then covers the block exactly, and its order of 1 puts it
        // over the block's 0.
        const Vector3f position = block->GetLocalPosition();
        const Vector3f scale = block->GetLocalScale();
        Radir::GameObject* overlay = m_Writer.Object("Tag swap", position.x, position.y);
        if (overlay == nullptr)
            return;
        overlay->GetTransform()->SetLocalScale(scale);
        SpriteRenderer* renderer = Draw(*overlay, surface.colour, 1);
        m_Writer.Activate(overlay);
        auto* swap = m_Writer.Script<Game::MaterialTagSwap>(overlay);
        if (swap == nullptr || renderer == nullptr)
            return;
        swap->taggedObject = Wrapper<RadirEngine::GameObject>(found->second);
        swap->surfaceRenderer = Wrapper<RadirEngine::Renderer>(renderer);
        // The renderer class gives its default material only as an instance id, so the pointer has
        // to be looked up from it.
        swap->swapMaterial = Wrapper<RadirEngine::Material>(
            ::Object::IDToPointer(SpriteRenderer::GetDefaultMaterialInstanceID()));
        swap->swapTag = Text(surface.tag);
        swap->hideOnRestore = false;
    }

    void BuildForceZone(const Json& part)
    {
        Radir::GameObject* zone = Box("Force zone", Extent::Of(part, 0.5f, 4.0f), kSampleZoneLayer, true);
        if (zone == nullptr)
            return;
        // An order of -1 puts the tinted area behind the blocks and pickups instead of over them.
        Draw(*zone, kForceColour, -1);
        if (auto* force = m_Writer.Script<Game::ForceZone>(zone))
            force->force = Vector(part, "force");
    }

    void BuildZone(const Json& part)
    {
        Radir::GameObject* zone = Box("Zone", Extent::Of(part, 0.5f, 4.0f), kSampleZoneLayer, true);
        if (zone == nullptr)
            return;
        Draw(*zone, kZoneColour, -1);
        if (auto* flags = m_Writer.Script<Game::ZoneFlags>(zone))
            flags->flags = int32_t(Number(part, "flags"));
    }

    // A body that hangs on two springs from just above its ends and gives under the runner.
    void BuildSpring(const Json& part)
    {
        const Extent extent = Extent::Of(part, 0.0f, 0.5f);
        Radir::GameObject* board = Surface("Spring board", ::Surface(part), extent);
        if (board == nullptr)
            return;
        if (Rigidbody2D* body = m_Writer.Native<Rigidbody2D>(*board))
        {
            // Leaves the board free to move up and down only; it can neither tip nor slide away
            // under the runner.
            body->m_Constraints = Rigidbody2D::kFreezeRotation | Rigidbody2D::kFreezePositionX;
            body->m_Mass = 0.5f;
            RememberBody(part, body);
        }
        // One joint for each end. Anchors are in the board's own space, where its unit box runs
        // from -0.5 to 0.5, so these are its two top corners whatever its width: a board from 10
        // to 14 hangs at 10 and 14.
        for (float end : {-0.5f, 0.5f})
            if (SpringJoint2D* joint = m_Writer.Native<SpringJoint2D>(*board))
            {
                joint->m_Anchor = Vector2f(end, 0.5f);
                // With both automatic settings off, the physics engine does not replace the
                // connected anchor and the rest distance with values of its own.
                joint->m_AutoConfigureConnectedAnchor = 0;
                joint->m_AutoConfigureDistance = 0;
            }
        // Added last, when the board already carries its body and both joints.
        m_Writer.Script<Game::SpringSuspension>(board);
    }

    // A kinematic platform that swings along "offset" (and "angle"): with level time, or with the
    // runner's distance when "followRunner" is set.
    void BuildMover(const Json& part)
    {
        Radir::GameObject* platform = Surface("Moving platform", ::Surface(part), Extent::Of(part, 0.0f, 0.5f));
        if (platform == nullptr)
            return;
        if (Rigidbody2D* body = m_Writer.Native<Rigidbody2D>(*platform))
        {
            // A kinematic body is moved by its script and is not pushed by gravity or by the
            // runner's weight.
            body->m_IsKinematic = 1;
            RememberBody(part, body);
        }
        const RadirEngine::Vector3 offset = Vector(part, "offset");
        const float frequency = Number(part, "frequency", 1.0f);
        const float phase = Number(part, "phase", 0.0f);
        // The runner-synced script is given no angle, so a mover that has one goes to the
        // oscillating platform below, which can follow the runner as well. The key's presence
        // decides, not its value: even an "angle" of 0 takes that path.
        if (part.value("followRunner", false) && !part.contains("angle"))
        {
            if (auto* mover = m_Writer.Script<Game::RunnerSyncedMover>(platform))
            {
                mover->offset = offset;
                mover->frequency = frequency;
                mover->phase = phase;
            }
            return;
        }
        if (auto* mover = m_Writer.Script<Game::OscillatingPlatform>(platform))
        {
            mover->offset = offset;
            mover->angleAmplitude = Number(part, "angle", 0.0f);
            mover->frequency = frequency;
            mover->phase = phase;
            mover->followRunner = part.value("followRunner", false);
        }
    }

    // A pickup carried along a spline ("points": joins and handles, 3n + 1 of them).
    void BuildSplineWalker(const Json& part)
    {
        const auto points = part.find("points");
        // Each curve has two joins and two handles, and shares a join with the next. So 4 points
        // make one curve and 7 make two, while 5 or 6 would leave one unfinished. The lower limit
        // also refuses a single point, which the remainder alone would let through.
        if (points == part.end() || !points->is_array() || points->size() < 4 || points->size() % 3 != 1)
            throw DescriptionError {"a spline needs 3n + 1 'points' in " + part.dump()};
        // The path sits at the origin unscaled, so its points read as level coordinates.
        Radir::GameObject* path = m_Writer.Object("Spline", 0.0f, 0.0f);
        if (path == nullptr)
            return;
        m_Writer.Activate(path);
        auto* spline = m_Writer.Script<Game::BezierSpline>(path);
        if (spline == nullptr)
            return;
        spline->points = managed::ArrayOf<RadirEngine::Vector3>::New(int64_t(points->size()));
        for (size_t i = 0; i < points->size(); ++i)
        {
            // `Vector` reads a value by its key, so the bare point is wrapped in an object under a
            // key made up for it.
            const Json point = {{"p", (*points)[i]}};
            spline->points->Data()[i] = Vector(point, "p");
        }
        // The modes are kept per join, not per point: 7 points give 7 / 3 = 2 curves and therefore
        // 3 joins.
        const int64_t joins = int64_t(points->size() / 3 + 1);
        spline->modes = managed::ArrayOf<int32_t>::New(joins);
        for (int64_t i = 0; i < joins; ++i)
            spline->modes->Data()[i] = Game::BezierSpline::kFree;
        const RadirEngine::Vector3 start = spline->points->Data()[0];
        // The pickup's description needs no position of its own; it starts where the spline does.
        Radir::GameObject* carried = Pickup(part.at("carries"), start.x, start.y);
        if (auto* walker = m_Writer.Script<Game::SplineWalker>(carried))
        {
            walker->spline = spline;
            walker->duration = Number(part, "duration");
            walker->mode = int32_t(Number(part, "mode", 2.0f));
        }
    }

    // A named stretch along x with its time scale; a hint key makes it a hint area.
    void BuildArea(const Json& part)
    {
        // The parent is made with the first area, so a level without areas gets neither the parent
        // nor, in `Build`, the list.
        if (m_Areas == nullptr)
        {
            m_Areas = m_Writer.Object("Areas", 0.0f, 0.0f);
            if (m_Areas == nullptr)
                return;
            m_Writer.Activate(m_Areas);
        }
        const float from = Number(part, "from");
        // Checked before the area's object is made, so that a missing translation stops the build
        // instead of showing the player a raw key.
        if (part.contains("hint") && !HasTextInEveryLanguage(String(part, "hint")))
            throw DescriptionError {"the hint '" + String(part, "hint") + "' has no text in every string table"};
        // The object stands at the start of the stretch, not at its centre as the boxes do, and
        // the width is measured from there.
        Radir::GameObject* area
            = m_Writer.Object(String(part, "name").c_str(), from, Number(part, "y", 1.0f), m_Areas->GetTransform());
        if (area == nullptr)
            return;
        m_Writer.Activate(area);
        Game::AreaZone* zone = nullptr;
        if (part.contains("hint"))
        {
            auto* hint = m_Writer.Script<Game::HintArea>(area);
            if (hint != nullptr)
                hint->hintKey = Text(String(part, "hint").c_str());
            // A hint area is also an area zone, so the fields common to both are set once below.
            zone = hint;
        }
        else
            zone = m_Writer.Script<Game::AreaZone>(area);
        if (zone == nullptr)
            return;
        zone->areaName = Text(String(part, "name").c_str());
        // For example, an area from 30 to 45 stands at x 30 and is 15 wide.
        zone->width = Number(part, "to") - from;
        zone->timeScale = Number(part, "timeScale", 1.0f);
    }

    void BuildPalette(const Json& part)
    {
        Radir::GameObject* holder = m_Writer.Object("Palette", 0.0f, 0.0f);
        if (holder == nullptr)
            return;
        m_Writer.Activate(holder);
        if (auto* palette = m_Writer.Script<Game::ColourPalette>(holder))
        {
            const ColorRGBAf colour = Colour(part, "colour");
            // The palette's colour is opaque, whatever alpha the description's colour has.
            palette->colour = RadirEngine::Color {colour.r, colour.g, colour.b, 1.0f};
            palette->intensity = Number(part, "intensity", 1.0f);
        }
    }

    // A body a later part can name ("name"): springs and movers.
    void RememberBody(const Json& part, Rigidbody2D* body)
    {
        // Bodies without a name are not kept, as nothing could refer to them. A repeated name
        // replaces the earlier body.
        if (part.contains("name"))
            m_Bodies[String(part, "name")] = body;
    }

    // A bar of scenery (no collider) hinged on a post at ("x", "y"): it turns from "fromAngle" to
    // "toAngle" (degrees about the view's axis; the start reads back as 0 to 360, so 270 to 360
    // turns forward) as the runner comes within "range" of the hinge, a barrier that lifts out of
    // the way; with "finishOnPass" it stays up once the runner is past.
    void BuildApproachRotation(const Json& part)
    {
        const float x = Number(part, "x");
        const float y = Number(part, "y");
        // The post fills the height from 0.5 up to the hinge, so the hinge must be above 0.5. With
        // y at 3.5 its centre is at 2 and its height, set below, is 3.
        Radir::GameObject* post = m_Writer.Object("Barrier post", x, (y + 0.5f) / 2.0f);
        Radir::GameObject* hinge = m_Writer.Object("Barrier", x, y);
        if (post == nullptr || hinge == nullptr)
            return;
        post->GetTransform()->SetLocalScale(Vector3f(0.15f, y - 0.5f, 1.0f));
        Draw(*post, kSceneryPostColour, -2);
        m_Writer.Activate(post);
        const float fromAngle = Number(part, "fromAngle", 0.0f);
        // The conversion to a quaternion takes radians, hence `Deg2Rad`; the target angle further
        // down is handed to the script in degrees.
        hinge->GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, Deg2Rad(fromAngle))));
        m_Writer.Activate(hinge);
        const float length = Number(part, "length");
        // A child moved along by half its length, so that its end and not its middle lies on the
        // hinge: an arm of 4 has its centre at 2 and runs from 0 to 4. The scale is set on the arm
        // alone, which leaves the hinge unscaled.
        Radir::GameObject* arm = m_Writer.Object("Barrier arm", length / 2.0f, 0.0f, hinge->GetTransform());
        if (arm == nullptr)
            return;
        arm->GetTransform()->SetLocalScale(Vector3f(length, 0.2f, 1.0f));
        Draw(*arm, kMovingSceneryColour, -1);
        m_Writer.Activate(arm);
        // On the hinge and not on the arm, so that the arm swings about its end.
        if (auto* rotation = m_Writer.Script<Game::ApproachRotation>(hinge))
        {
            rotation->toAngles = Turned(Number(part, "toAngle"));
            rotation->range = Number(part, "range", 5.0f);
            rotation->lead = Number(part, "lead", 0.5f);
            rotation->finishOnPass = part.value("finishOnPass", false);
        }
    }

    // A square of scenery (no collider) that spins "speed" degrees a second about "axis" (the
    // view's axis by default) while it is on screen.
    void BuildRotator(const Json& part)
    {
        const float size = Number(part, "size", 1.0f);
        Radir::GameObject* wheel = m_Writer.Object("Rotator", Number(part, "x"), Number(part, "y"));
        if (wheel == nullptr)
            return;
        wheel->GetTransform()->SetLocalScale(Vector3f(size, size, 1.0f));
        Draw(*wheel, kMovingSceneryColour, -1);
        m_Writer.Activate(wheel);
        if (auto* rotator = m_Writer.Script<Game::VisibleRotator>(wheel))
        {
            // Without an "axis" the square turns in the plane of the view, about (0, 0, 1).
            rotator->axis = part.contains("axis") ? Axis(part, "axis") : Turned(1.0f);
            rotator->speed = Number(part, "speed");
        }
    }

    // Wakes the named body's simulation "ahead" units before the runner reaches it and puts it to
    // sleep for good "behind" units after.
    void BuildPhysicsRange(const Json& part)
    {
        const std::string target = String(part, "target");
        // Only springs and movers with a "name" are in this map. A block's name is not found here,
        // although a tag swap would find it.
        const auto found = m_Bodies.find(target);
        if (found == m_Bodies.end())
            throw DescriptionError {"no spring or mover named '" + target + "' before the physics range"};
        // The script goes on the object that carries the body, next to the spring's or mover's own
        // script.
        if (auto* range = m_Writer.Script<Game::PhysicsActivationRange>(found->second->GetGameObjectPtr()))
        {
            range->body = Wrapper<RadirEngine::Rigidbody2D>(found->second);
            range->activateAhead = Number(part, "ahead", 5.0f);
            range->deactivateBehind = Number(part, "behind", 5.0f);
        }
    }

    // The finish line as the player sees it: a white post with a dark flag.
    void BuildFinishPost(float x)
    {
        // Scenery only, with no collider. The post reaches from 0.5 to 3.5 along y. The flag is
        // 0.8 wide around x + 0.45, so it starts at x + 0.05, a little inside the post's right
        // edge at x + 0.1, and no gap shows between them.
        Radir::GameObject* post = m_Writer.Object("Finish post", x, 2.0f);
        Radir::GameObject* flag = m_Writer.Object("Finish flag", x + 0.45f, 3.3f);
        if (post == nullptr || flag == nullptr)
            return;
        post->GetTransform()->SetLocalScale(Vector3f(0.2f, 3.0f, 1.0f));
        flag->GetTransform()->SetLocalScale(Vector3f(0.8f, 0.5f, 1.0f));
        Draw(*post, kFinishColour, -1);
        Draw(*flag, kFinishFlagColour, -1);
        m_Writer.Activate(post);
        m_Writer.Activate(flag);
    }

    LevelSceneWriter& m_Writer;
    Sprite& m_Sprite;
    Game::RunnerColourMode* m_ColourMode;
    // Blocks by name, for the tag swaps that come after them.
    std::map<std::string, Radir::GameObject*> m_Named;
    // Bodies of named springs and movers, for the physics ranges that come after them.
    std::map<std::string, Rigidbody2D*> m_Bodies;
    std::map<Radir::GameObject*, SpriteRenderer*> m_Renderers;
    // The parent of all areas, null until the first one is built; `Build` also takes it as the
    // sign that the level needs an area list.
    Radir::GameObject* m_Areas = nullptr;
    Game::AreaList* m_AreaList = nullptr;
};
} // namespace

bool ReadSampleLevelDescription(const std::string& folder, const std::string& sceneName, Json& level, std::string& error)
{
    const std::string path = folder + "/" + sceneName + ".json";
    std::ifstream file(path);
    if (!file)
    {
        error = "no level description " + path;
        return false;
    }
    // The arguments turn exceptions off and allow comments in the file. Malformed text therefore
    // gives a discarded value instead of a throw, which the next test catches along with a top
    // level that is not an object.
    level = Json::parse(file, nullptr, false, true);
    if (level.is_discarded() || !level.is_object())
    {
        error = path + " is not a JSON object";
        return false;
    }
    return true;
}

std::string SampleLevelDescriptionFolder()
{
    // Set when the program is compiled, not looked up while it runs.
    return RADIR_SAMPLE_LEVELS_DIR;
}

// Fills the frame value by value as it checks them, so after a failure it may be partly written;
// use it only when the result is true.
bool ReadSampleLevelFrame(
    const std::string& sceneName, SampleLevelFrame& frame, std::string& error, const std::string& folder)
{
    Json level;
    if (!ReadSampleLevelDescription(folder, sceneName, level, error))
        return false;
    try
    {
        frame.finishX = Number(level, "finish");
        frame.startX = Number(level, "startX", 0.0f);
        // The cast comes before the check, so a fraction is dropped first: 1.5 passes as mode 1.
        frame.startColourMode = int(Number(level, "startColourMode"));
        if (frame.startColourMode != 1 && frame.startColourMode != 2)
            throw DescriptionError {"'startColourMode' is neither 1 nor 2"};
        // A finish exactly at the start is refused as well.
        if (!(frame.finishX > frame.startX))
            throw DescriptionError {"the finish is not past the start"};
        // Without a "sky" the frame keeps the colour it came with.
        if (level.contains("sky"))
            frame.sky = Colour(level, "sky");
        frame.styleVariant = int(Number(level, "style", 0.0f));
        if (frame.styleVariant != 0 && frame.styleVariant != 1)
            throw DescriptionError {"'style' is neither 0 nor 1"};
    }
    catch (const DescriptionError& failure)
    {
        error = sceneName + ": " + failure.message;
        return false;
    }
    return true;
}

bool BuildSampleLevelGeometry(LevelSceneWriter& writer, Sprite& sprite, const std::string& sceneName,
    Game::RunnerColourMode* colourMode, Game::AreaList*& areas, std::string& error, const std::string& folder)
{
    // The builder lives only for this call, while the objects it made stay with the writer.
    // `areas` is set after the whole build, so when a part throws it keeps the caller's value. The
    // writer is asked once more at the end, because the counters and the finish post are built
    // outside the check made after each part.
    return BuildFromSampleLevelDescription(folder, sceneName, error,
               [&](const Json& level)
               {
                   GeometryBuilder builder(writer, sprite, colourMode);
                   builder.Build(level);
                   areas = builder.Areas();
               })
        && writer.ok();
}
