/*
 * Checks how the character and its surroundings look: animator parameters, slope layer, tints,
 * spin, shader colours, random variants and the colour conversions beneath them. The animator
 * tests feed scripts with contacts and velocities set by hand, run frames, and read what the
 * recorders caught. The mode tests switch the runner's colour mode and look at the material or
 * angle that results. The recorded values are not held by the fixture object, so they are cleared
 * before each test. The conversions are compared with a reference computed by Python, which
 * therefore has to be installed where the tests run.
 */
#include "Game/Play/Character/CharacterAnimatorDriver.h"
#include "Game/Play/Character/ModeSpin.h"
#include "Game/Play/Character/ModeTint.h"
#include "Game/Play/Character/SlopeLayerWeight.h"
#include "Game/Play/Level/ColourPalette.h"
#include "Game/Play/Level/RandomColourVariant.h"
#include "Game/Play/Motion/SpeedBoost.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Services/ColorHsv.h"
#include "Game/Tests/HudTestSupport.h"
#include "Game/Tests/PlayLevel.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Shader.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace GameTests
{
using Game::ColorHsv;
using RadirEngine::Color;
using RadirEngine::Vector2;

namespace
{
// Gives the unit normal of ground turned to the left by this angle: 0 gives (0, 1), 30 gives
// (-0.5, 0.866), 90 a wall's (-1, 0) and 180 a ceiling's (0, -1), up to rounding. Negative angles
// lean right.
Vector2 NormalLeaning(float degreesLeft)
{
    const float radians = degreesLeft * 3.14159265f / 180.0f;
    return Vector2 {-std::sin(radians), std::cos(radians)};
}
} // namespace

// A level with the animator recorders; the runner's contacts are set by hand on a stopped tracker.
class CharacterLooks : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        RegisterAnimatorRecorders();
        // Parameter and Flag are static and read these shared records, so a value left by an
        // earlier test could otherwise satisfy a check here.
        AnimatorFloats().clear();
        AnimatorBools().clear();
        AnimatorLayerWeights().clear();
    }
    void TearDown() override
    {
        // Materials are kept by instance id and looked up again, so one that has already been
        // destroyed is skipped and not deleted twice.
        for (InstanceID id : m_Materials)
            if (::Object* object = ::Object::IDToPointer(id))
                DestroyObjectNow(object);
        PlayLevelTest::TearDown();
    }

    // Creates a material that belongs to the fixture: its id is noted at once, and TearDown
    // destroys it. Tests use the returned wrapper and need not clean up.
    RadirEngine::Material* NewMaterial(Color colour)
    {
        Radir::Material* native = Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
        m_Materials.push_back(native->GetInstanceID());
        auto* material = static_cast<RadirEngine::Material*>(GetManagedWrapper(native));
        material->SetColorProperty(colour);
        return material;
    }
    // A stopped tracker whose one contact has this normal (or none for a zero normal).
    Game::ContactTracker* Contacts()
    {
        auto* contacts = Script<Game::ContactTracker>(Object("Contacts", 0.0f, 0.0f));
        // One frame runs before the tracker is switched off, so that its start-up is behind it.
        // After that its own update no longer replaces the contacts that Touch writes.
        Frames(1);
        contacts->set_enabled(false);
        contacts->hasCastNormal = false;
        return contacts;
    }
    // Makes the first record the only contact by setting the count to 1. The records must already
    // hold an entry there. To take the contact away, the tests set the count back to 0 and leave
    // the old normal in place.
    static void Touch(Game::ContactTracker* contacts, Vector2 normal)
    {
        contacts->count = 1;
        contacts->records->Data()[0]->normal = normal;
    }
    RadirEngine::Rigidbody2D* StillBody()
    {
        Radir::GameObject& object = Object("Body", 0.0f, 5.0f);
        return Wrapper<RadirEngine::Rigidbody2D>(Body(object, 0.0f));
    }
    // The recorders key values by the hash of the parameter's name, so the lookup has to hash the
    // name in the same way.
    static float Parameter(const char* name) { return AnimatorFloats()[AnimatorHash(name)]; }
    static bool Flag(const char* name) { return AnimatorBools()[AnimatorHash(name)]; }

    std::vector<InstanceID> m_Materials;
};

// Each case runs on from the one before: the blend settles toward the contact's slant while the
// ground is walkable, stays on a wall, and drifts back to 0.5 without a contact.
TEST_F(CharacterLooks, TheSlopeBlendSettlesByTheGroundsSlantAndAWallLeavesIt)
{
    Game::ContactTracker* contacts = Contacts();
    Radir::GameObject& object = Object("Character", 0.0f, 0.0f);
    auto* driver = Script<Game::CharacterAnimatorDriver>(object);
    driver->contacts = contacts;
    driver->animator = AnimatorOver(Wrapper<RadirEngine::Transform>(*object.GetTransform()));
    // On walkable ground the blend is 0.5 + degrees to the left / 90, so 30 gives 0.833 and -30
    // gives 0.167. The rows depend on their order: the wall must keep the 0.833 of the row before
    // it, and both the 50 degree slope and the ceiling must keep 0.167. Moving or removing a row
    // changes what the next ones should expect.
    const struct
    {
        const char* name;
        bool touching;
        float degreesLeft;
        float blend;
        bool onSlope, upsideDown;
    } cases[] = {
        {"flat", true, 0.0f, 0.5f, true, false},
        {"leaning left 30", true, 30.0f, 30.0f / 90.0f + 0.5f, true, false},
        {"wall", true, 90.0f, 30.0f / 90.0f + 0.5f, false, false},
        {"leaning right 30", true, -30.0f, 0.5f - 30.0f / 90.0f, true, false},
        {"steep, 50", true, 50.0f, 0.5f - 30.0f / 90.0f, false, false},
        {"ceiling", true, 180.0f, 0.5f - 30.0f / 90.0f, false, true},
        {"no contact", false, 0.0f, 0.5f, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared first, so that a row without a contact does not inherit the one before it.
        contacts->count = 0;
        if (c.touching)
            Touch(contacts, NormalLeaning(c.degreesLeft));
        // The blend moves gradually, so it gets 150 frames to come within 0.001 of its goal. For
        // the rows that should not change it, the same wait shows that it does not creep away.
        Frames(150);
        EXPECT_NEAR(driver->slopeBlend, c.blend, 1e-3f);
        EXPECT_NEAR(Parameter("SlopeBlend"), c.blend, 1e-3f);
        EXPECT_EQ(Flag("OnSlope"), c.onSlope);
        EXPECT_EQ(Flag("UpsideDown"), c.upsideDown);
    }
}

// Lean = Clamp01(0.5 - smoothed vertical speed x 0.2); run speed = v.x / 4 within [0.05, 1.5].
TEST_F(CharacterLooks, LeanAndRunSpeedFollowTheBodysVelocity)
{
    RadirEngine::Rigidbody2D* body = StillBody();
    Radir::GameObject& object = Object("Character", 0.0f, 0.0f);
    auto* driver = Script<Game::CharacterAnimatorDriver>(object);
    driver->body2D = body;
    driver->animator = AnimatorOver(Wrapper<RadirEngine::Transform>(*object.GetTransform()));
    // Velocity (2, 1) gives a lean of 0.5 - 0.2 = 0.3 and a run speed of 2 / 4 = 0.5. The other
    // rows reach the limits: 10 / 4 = 2.5 is cut to 1.5, -3 / 4 is raised to 0.05, and vertical
    // speeds of 5 and -5 give -0.5 and 1.5, cut to 0 and 1.
    const struct
    {
        Vector2 velocity;
        float lean, runSpeed;
    } cases[] = {{{0, 0}, 0.5f, 0.05f}, {{2, 1}, 0.3f, 0.5f}, {{10, -1}, 0.7f, 1.5f}, {{-3, 5}, 0.0f, 0.05f},
        {{6, -5}, 1.0f, 1.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.velocity.x << ", " << c.velocity.y);
        body->set_velocity(c.velocity);
        Frames(1);
        // Set again after the frame so that the long run below starts from the exact velocity. The
        // run speed checked next was recorded during the frame and is not affected.
        body->set_velocity(c.velocity);
        EXPECT_NEAR(Parameter("RunSpeed"), c.runSpeed, 1e-5f);
        // Run speed is right after a single frame, but lean is taken from the smoothed vertical
        // speed, which needs many frames to catch up with the body.
        Frames(400);
        EXPECT_NEAR(driver->smoothedVerticalSpeed, c.velocity.y, 1e-3f);
        EXPECT_NEAR(Parameter("Lean"), c.lean, 1e-3f);
    }
}

// A jump in the air (index 1) fires the air trigger and hides the state object; the state it is
// in already fires nothing; boosts set and clear the flag; once disabled, none of it is heard.
TEST_F(CharacterLooks, JumpsAndBoostsDriveTheStateTriggersAndTheBoostFlagWhileEnabled)
{
    Runner runner = MakeRunner(0.0f, 5.0f);
    auto* boost = Script<Game::SpeedBoost>(Object("Boost", 0.0f, 0.0f));
    Radir::GameObject& shown = Object("Shown in state 2", 0.0f, 0.0f);
    Radir::GameObject& object = Object("Character", 0.0f, 0.0f);
    auto* driver = Script<Game::CharacterAnimatorDriver>(object);
    driver->jumps = runner.jump;
    driver->speedBoost = boost;
    driver->stateObject = Wrapper<RadirEngine::GameObject>(shown);
    driver->animator = AnimatorOver(Wrapper<RadirEngine::Transform>(*object.GetTransform()));
    // The driver attaches its handlers when it is enabled, and its fields were filled in only
    // after the component was added. Switching it off and on makes it subscribe with the jump and
    // boost references in place; without this the invokes below would not reach it.
    driver->set_enabled(false);
    driver->set_enabled(true);
    // The recorder logs a trigger under the hash of its name, so the expected log entries are
    // built from the same hash.
    const std::string air = "trigger:" + std::to_string(AnimatorHash("EnterAirState"));
    const std::string boosted = "trigger:" + std::to_string(AnimatorHash("EnterBoostState"));

    // No frame runs in this test, so each change checked below has to happen inside the invoked
    // event or the direct call.
    runner.jump->Jumped->Invoke(0);
    EXPECT_EQ(driver->state, 0);
    EXPECT_TRUE(shown.IsActive()) << "a ground jump changes nothing";
    runner.jump->Jumped->Invoke(1);
    // The second air jump arrives while the driver is already in the air state, and the count of 1
    // below shows that it was ignored.
    runner.jump->Jumped->Invoke(1);
    EXPECT_EQ(Logged(air), 1) << "the current state does not refire";
    EXPECT_FALSE(shown.IsActive());
    // Entering state 2 directly fires its own trigger and brings back the object that the air
    // state hid.
    driver->SetState2();
    EXPECT_EQ(Logged(boosted), 1);
    EXPECT_TRUE(shown.IsActive());

    boost->BoostStarted->Invoke();
    EXPECT_TRUE(Flag("Boosting"));
    boost->BoostEnded->Invoke();
    EXPECT_FALSE(Flag("Boosting"));

    driver->set_enabled(false);
    // An event with no handlers left is null, so this shows that the driver removed its own
    // handler from each of the three events.
    EXPECT_EQ(runner.jump->Jumped, nullptr);
    EXPECT_EQ(boost->BoostStarted, nullptr);
    EXPECT_EQ(boost->BoostEnded, nullptr);
}

// Layer 1 is fully on only on ground under 30 degrees while moving faster than 0.1 either way.
TEST_F(CharacterLooks, TheSlopeLayerIsOnOnlyOnGentleGroundWhileMoving)
{
    Game::ContactTracker* contacts = Contacts();
    RadirEngine::Rigidbody2D* body = StillBody();
    Radir::GameObject& object = Object("Character", 0.0f, 0.0f);
    auto* weight = Script<Game::SlopeLayerWeight>(object);
    weight->contacts = contacts;
    weight->body2D = body;
    weight->animator = AnimatorOver(Wrapper<RadirEngine::Transform>(*object.GetTransform()));
    // The rows sit close to the limits: 29 degrees passes and 31 does not, on either side. A speed
    // of exactly 0.1 is not enough, since it has to be exceeded, while -0.2 counts because only
    // the size of the speed matters.
    const struct
    {
        bool touching;
        float degreesLeft, vx, weight;
    } cases[] = {{true, 0, 3, 1}, {true, 29, -0.2f, 1}, {true, -31, 3, 0}, {true, 0, 0.1f, 0}, {true, 0, -0.05f, 0},
        {false, 0, 3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.degreesLeft << " degrees at " << c.vx);
        contacts->count = 0;
        if (c.touching)
            Touch(contacts, NormalLeaning(c.degreesLeft));
        body->set_velocity(Vector2 {c.vx, 0.0f});
        Frames(1);
        // Weight() is called after the frame, so the velocity is put back to the row's exact value
        // first. This matters most for the row that lies right on the limit of 0.1.
        body->set_velocity(Vector2 {c.vx, 0.0f});
        // The weight is compared exactly and after one frame: it is either 0 or 1, with no easing
        // between them.
        EXPECT_EQ(weight->Weight(), c.weight);
        EXPECT_EQ(AnimatorLayerWeights()[1], c.weight);
    }
}

// The hue and saturation stay, the value is the brightness and the alpha 1; pure red at 0.7 is
// (0.7, 0, 0, 1). The component tints its target for the mode, also after a programmatic switch.
TEST_F(CharacterLooks, TheModeTintIsTheModesColourAtTheBrightnessAndFollowsEverySwitch)
{
    const Color red = Game::ModeTint::WithBrightness(Color {1.0f, 0.0f, 0.0f, 0.3f}, 0.7f);
    EXPECT_FLOAT_EQ(red.r, 0.7f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.b, 0.0f);
    EXPECT_EQ(red.a, 1.0f);
    // Changing only the value scales the three channels alike. For the first colour the largest
    // channel goes from 0.8 to 0.25, a factor of 0.3125, which gives (0.0625, 0.125, 0.25) with
    // the same hue and saturation.
    for (const Color& source : {Color {0.2f, 0.4f, 0.8f, 0.5f}, Color {0.9f, 0.9f, 0.3f, 1.0f}})
    {
        const Game::Hsv before = ColorHsv::RgbToHsv(source.r, source.g, source.b);
        const Color dimmed = Game::ModeTint::WithBrightness(source, 0.25f);
        const Game::Hsv after = ColorHsv::RgbToHsv(dimmed.r, dimmed.g, dimmed.b);
        EXPECT_NEAR(after.h, before.h, 1e-3f);
        EXPECT_NEAR(after.s, before.s, 1e-5f);
        EXPECT_NEAR(after.v, 0.25f, 1e-6f);
        EXPECT_EQ(dimmed.a, 1.0f);
    }

    Runner runner = MakeRunner(0.0f, 5.0f);
    auto* tint = Script<Game::ModeTint>(Object("Tint", 0.0f, 0.0f));
    tint->materialMode1 = NewMaterial(Color {0.0f, 0.0f, 1.0f, 1.0f});
    tint->materialMode2 = NewMaterial(Color {1.0f, 0.0f, 0.0f, 1.0f});
    tint->colourMode = runner.colourMode;
    // The target starts out white, so a tint that was never applied fails the checks for both
    // modes.
    tint->target = NewMaterial(Color {1.0f, 1.0f, 1.0f, 1.0f});
    Frames(1);
    // The runner's starting mode is read and not assumed. The modes are 1 and 2, so 3 - mode is
    // the other one.
    const int32_t mode = runner.colourMode->Mode();
    // Mode 1 has the blue material and mode 2 the red one, so at a brightness of 0.7 the tint is
    // (0, 0, 0.7) or (0.7, 0, 0).
    auto expectTint = [&](int32_t m)
    {
        const Color shown = tint->target->GetColorProperty();
        EXPECT_NEAR(shown.r, m == 2 ? 0.7f : 0.0f, 1e-6f);
        EXPECT_NEAR(shown.b, m == 2 ? 0.0f : 0.7f, 1e-6f);
        EXPECT_EQ(shown.a, 1.0f);
    };
    expectTint(mode);
    // The tint is checked straight after each switch without running a frame, so it has to change
    // in response to the switch itself. Both ways of switching are tried.
    runner.colourMode->ToggleMode(true);
    expectTint(3 - mode);
    runner.colourMode->Toggle();
    expectTint(mode);
}

// Each switch flips the target between 359.9 and 0.1; the object turns through 180 toward it.
TEST_F(CharacterLooks, AModeSwitchTurnsTheObjectOnceAroundThroughHalfATurn)
{
    Runner runner = MakeRunner(0.0f, 5.0f);
    Radir::GameObject& object = Object("Spinner", 0.0f, 0.0f);
    auto* spin = Script<Game::ModeSpin>(object);
    spin->colourMode = runner.colourMode;
    Frames(1);
    RadirEngine::Transform* transform = Wrapper<RadirEngine::Transform>(*object.GetTransform());
    runner.colourMode->Toggle();
    EXPECT_FLOAT_EQ(spin->targetAngle, 359.9f);
    // 359.9 and 0 degrees look almost the same, so the final angle alone cannot tell a full turn
    // from a tiny step backwards. Seeing the object within 20 degrees of 180 at the end of some
    // frame proves that it went the long way round.
    bool passedHalf = false;
    for (int i = 0; i < 100; ++i)
    {
        Frames(1);
        const float y = transform->GetWorldEulerAngles().y;
        passedHalf = passedHalf || std::fabs(y - 180.0f) < 20.0f;
    }
    EXPECT_TRUE(passedHalf);
    EXPECT_NEAR(transform->GetWorldEulerAngles().y, 359.9f, 0.5f);
    runner.colourMode->Toggle();
    EXPECT_FLOAT_EQ(spin->targetAngle, 0.1f);
    // The way back ends at 0.1, so the second switch unwinds the turn and does not add another
    // one.
    Frames(100);
    EXPECT_NEAR(transform->GetWorldEulerAngles().y, 0.1f, 0.5f);
}

// The colour is scaled whole by the intensity, alpha too; the last palette applied wins.
TEST_F(CharacterLooks, ThePalettePublishesItsScaledColourAndNumbersAndTheLastOneWins)
{
    // Only the intensity is changed here, so the checks also pin the defaults: a white colour,
    // which becomes 0.5 in all four channels, and the numbers 0 and 50.
    auto* first = Script<Game::ColourPalette>(Object("Palette", 0.0f, 0.0f));
    first->intensity = 0.5f;
    Frames(1);
    // The palettes write to one property sheet that they share, which is why a second palette can
    // replace the first one's values.
    ShaderPropertySheet& sheet = GetDefaultPassContext().properties;
    auto id = [](const char* name) { return RadirEngine::Shader::PropertyToID(managed::String::NewFromUTF8(name)); };
    const Vector4f colour = sheet.GetVector(sheet.FindVector(id(Game::ColourPalette::kColourProperty)));
    EXPECT_EQ(colour, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(sheet.GetFloat(sheet.FindFloat(id(Game::ColourPalette::kValue1Property))), 0.0f);
    EXPECT_EQ(sheet.GetFloat(sheet.FindFloat(id(Game::ColourPalette::kValue2Property))), 50.0f);

    auto* second = Script<Game::ColourPalette>(Object("Second palette", 0.0f, 0.0f));
    // The intensity keeps its default here, and the colour is expected to come through unscaled.
    second->colour = Color {1.0f, 0.0f, 0.5f, 1.0f};
    second->value1 = 3.0f;
    Frames(1);
    // Switching the first palette off must neither bring back its values nor clear those of the
    // second.
    first->set_enabled(false);
    Frames(1);
    EXPECT_EQ(
        sheet.GetVector(sheet.FindVector(id(Game::ColourPalette::kColourProperty))), Vector4f(1.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(sheet.GetFloat(sheet.FindFloat(id(Game::ColourPalette::kValue1Property))), 3.0f);
}

// Over many starts both looks come up, and the tag always goes with its material.
TEST_F(CharacterLooks, AColourVariantSetsItsMaterialAndTagTogether)
{
    RadirEngine::Material* a = NewMaterial(Color {1, 1, 1, 1});
    RadirEngine::Material* b = NewMaterial(Color {0, 0, 0, 1});
    int picked[2] = {0, 0};
    // With an even choice, the chance that 40 starts all give the same look is 2 / 2^40, so the
    // two counts at the end do not fail by bad luck.
    for (int i = 0; i < 40; ++i)
    {
        Radir::GameObject& surface = Object("Surface", 0.0f, 0.0f);
        MeshRenderer& renderer = Add<MeshRenderer>(surface, [](auto&) {});
        auto* variant = Script<Game::RandomColourVariant>(surface);
        variant->tagTarget = Wrapper<RadirEngine::GameObject>(surface);
        variant->targetRenderer = Wrapper<RadirEngine::Renderer>(renderer);
        variant->materialA = a;
        variant->materialB = b;
        variant->tagA = managed::String::NewFromUTF8(kMode1Tag);
        variant->tagB = managed::String::NewFromUTF8(kMode2Tag);
        Frames(1);
        const bool isB = variant->targetRenderer->get_sharedMaterial() == b;
        // A surface that shows neither material stops the test here, since the tag check and the
        // counts would mean nothing.
        ASSERT_TRUE(isB || variant->targetRenderer->get_sharedMaterial() == a);
        EXPECT_EQ(variant->tagTarget->get_tag()->ToUTF8(), isB ? kMode2Tag : kMode1Tag);
        ++picked[isB ? 1 : 0];
        // The used surface is switched off so that it takes no part in the frames of later rounds.
        variant->tagTarget->SetActive(false);
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);
}

// Both directions and the mode tint's brightness change against Python's colorsys over a grid
// (hue in turns there, degrees here), the documented blue, and hues outside [0, 360) or not
// numbers at all.
TEST(ColorHsv, ConversionsAgreeWithPythonsColorsys)
{
    // The script is passed to the shell inside double quotes, so it may use only single quotes
    // itself, and no dollar signs or backticks. Each printed line has a kind, three inputs and
    // three expected results: 'f' for RGB to HSV, 'b' for HSV to RGB, and 'w' and 'v' for the tint
    // at brightness 0.7 and 0.25.
    const char* script = "import colorsys\n"
                         "steps = [i / 8 for i in range(9)] + [0.1, 0.33, 0.9]\n"
                         "for r in steps:\n"
                         "  for g in steps:\n"
                         "    for b in steps:\n"
                         "      print('f', r, g, b, *colorsys.rgb_to_hsv(r, g, b))\n"
                         "for h in [i / 24 for i in range(24)] + [0.999]:\n"
                         "  for s in (0, 0.3, 1):\n"
                         "    for v in (0, 0.5, 1):\n"
                         "      print('b', h, s, v, *colorsys.hsv_to_rgb(h, s, v))\n"
                         "for kind, v in (('w', 0.7), ('v', 0.25)):\n"
                         "  for r in steps:\n"
                         "    for g in steps:\n"
                         "      h, s, _ = colorsys.rgb_to_hsv(r, g, 0.45)\n"
                         "      print(kind, r, g, 0.45, *colorsys.hsv_to_rgb(h, s, v))\n";
    // Error output is merged into the normal output, so a missing interpreter or a Python error
    // appears in the failure message below.
    const std::string command = "python3 -c \"" + std::string(script) + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // The output is read to its end before the pipe is closed, as the script could otherwise be
    // cut off while still printing.
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    ASSERT_EQ(pclose(pipe), 0) << output;
    std::istringstream lines(output);
    std::string kind;
    int checked = 0;
    float a, b, c, x, y, z;
    // Reading stops without a sound at the first line that does not fit the pattern. The count of
    // checked lines after the loop is what reveals this.
    while (lines >> kind >> a >> b >> c >> x >> y >> z)
    {
        SCOPED_TRACE(testing::Message() << kind << " " << a << " " << b << " " << c);
        if (kind == "f")
        {
            // For greys colorsys returns a hue and saturation of 0, so RgbToHsv has to make the
            // same choice although a grey has no hue of its own.
            const Game::Hsv hsv = ColorHsv::RgbToHsv(a, b, c);
            EXPECT_NEAR(hsv.h, x * 360.0f, 1e-3f);
            EXPECT_NEAR(hsv.s, y, 1e-5f);
            EXPECT_NEAR(hsv.v, z, 1e-6f);
        }
        else if (kind == "w" || kind == "v")
        {
            // The tint's own conversion: hue and saturation kept, the value replaced, opaque.
            const Color tint = Game::ModeTint::WithBrightness(Color {a, b, c, 0.3f}, kind == "w" ? 0.7f : 0.25f);
            EXPECT_NEAR(tint.r, x, 1e-5f);
            EXPECT_NEAR(tint.g, y, 1e-5f);
            EXPECT_NEAR(tint.b, z, 1e-5f);
            EXPECT_EQ(tint.a, 1.0f);
        }
        else
        {
            const Color rgb = ColorHsv::HsvToRgb(a * 360.0f, b, c);
            EXPECT_NEAR(rgb.r, x, 1e-5f);
            EXPECT_NEAR(rgb.g, y, 1e-5f);
            EXPECT_NEAR(rgb.b, z, 1e-5f);
            EXPECT_EQ(rgb.a, 1.0f);
        }
        ++checked;
    }
    // There are 12 steps per channel, which gives 1728 lines for 'f'. 25 hues with 9 pairs of
    // saturation and value give 225, and the two tints 144 each, 2241 in all.
    EXPECT_EQ(checked, 12 * 12 * 12 + 25 * 9 + 2 * 12 * 12) << output.substr(0, 200);

    const Game::Hsv blue = ColorHsv::RgbToHsv(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(blue.h, 240.0f);
    EXPECT_EQ(blue.s, 1.0f);
    EXPECT_EQ(blue.v, 1.0f);
    const Color back = ColorHsv::HsvToRgb(240.0f, 1.0f, 1.0f);
    EXPECT_EQ(back.r, 0.0f);
    EXPECT_EQ(back.g, 0.0f);
    EXPECT_EQ(back.b, 1.0f);

    const struct
    {
        // Whole turns must drop out: -30 becomes 330 and 810 becomes 90. At 1e30 neighbouring
        // floats lie far more than 360 apart, so taking off one turn at a time would never change
        // the number; the remainder has to be computed directly.
        float hue, sameAs;
    } wrapped[] = {{-30.0f, 330.0f}, {720.0f + 90.0f, 90.0f}, {-360.0f, 0.0f}, {1e30f, std::fmod(1e30f, 360.0f)}};
    for (const auto& w : wrapped)
    {
        SCOPED_TRACE(w.hue);
        const Color got = ColorHsv::HsvToRgb(w.hue, 0.8f, 0.9f);
        // The expected colour comes from the same function, but with a hue inside the range that
        // the grid above has already compared with Python.
        const Color want = ColorHsv::HsvToRgb(w.sameAs, 0.8f, 0.9f);
        EXPECT_NEAR(got.r, want.r, 1e-5f);
        EXPECT_NEAR(got.g, want.g, 1e-5f);
        EXPECT_NEAR(got.b, want.b, 1e-5f);
    }
    // A hue that is not a number gives a grey of the requested value, here 0.4 in each channel,
    // even though the saturation asked for is 1.
    const Color grey = ColorHsv::HsvToRgb(std::nanf(""), 1.0f, 0.4f);
    EXPECT_EQ(grey.r, 0.4f);
    EXPECT_EQ(grey.g, 0.4f);
    EXPECT_EQ(grey.b, 0.4f);
    // The value of (1, 0.5, 0) is its largest channel, 1, so taking away all saturation gives
    // white and not a darker grey. The source alpha of 0.2 is replaced by 1.
    const Color desaturated = ColorHsv::WithSaturation(Color {1.0f, 0.5f, 0.0f, 0.2f}, 0.0f);
    EXPECT_EQ(desaturated.r, 1.0f);
    EXPECT_EQ(desaturated.b, 1.0f);
    EXPECT_EQ(desaturated.a, 1.0f);
}
} // namespace GameTests
