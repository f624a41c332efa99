/*
 * Tests how a position is matched to an area, when an unnamed area is logged, and what text a hint
 * area shows. Each test builds its own small scene from objects and scripts, and the last two also
 * count log entries to pin down when a message is written.
 */
#include "Game/Flow/Localization.h"
#include "Game/Play/Areas/AreaList.h"
#include "Game/Play/Areas/HintArea.h"
#include "Game/Tests/PlayLevel.h"
#include "Runtime/ObjectModel/Transform.h"

#include <initializer_list>

namespace GameTests
{
using AreaLookup = PlayLevelTest;

// Children in order: A over (0, 4), a child without an area, B over (2, 8) overlapping A, a hint
// C over (10, 11) with the default width.
TEST_F(AreaLookup, FindAreaExcludesBothEndsSkipsPlainChildrenAndResolvesOverlapsToTheFirstChild)
{
    Radir::GameObject& root = Object("Areas", 0.0f, 0.0f);
    auto child = [&](const char* name, float x, float width, bool hint = false) -> Game::AreaZone*
    {
        Radir::GameObject& object = Object(name, x, 0.0f);
        object.GetTransform()->SetParent(root.GetTransform());
        // A width of zero asks for a child without an area script, which the list has to pass
        // over.
        if (width <= 0.0f)
            return nullptr;
        Game::AreaZone* area = hint ? Script<Game::HintArea>(object) : Script<Game::AreaZone>(object);
        EXPECT_EQ(area->width, 1.0f);
        EXPECT_EQ(area->timeScale, 1.0f);
        // A width of 1 is left untouched, so C tests the default the script came with.
        if (width != 1.0f)
            area->width = width;
        return area;
    };
    Game::AreaZone* a = child("A", 0.0f, 4.0f);
    child("Plain", 3.0f, 0.0f);
    Game::AreaZone* b = child("B", 2.0f, 6.0f);
    Game::AreaZone* c = child("C", 10.0f, 1.0f, true);
    // Added after the children exist, because its areas are counted at once, with no frame run in
    // between.
    auto* list = Script<Game::AreaList>(root);
    ASSERT_EQ(list->areas->get_Count(), 3);

    // The ends are exclusive: 0 finds nothing, and 4 is no longer in A but is inside B. At 3 both
    // A and B match and A wins as the earlier child. B ends at 2 + 6 = 8.
    const struct
    {
        float x;
        Game::AreaZone* found;
    } cases[] = {{-1.0f, nullptr}, {0.0f, nullptr}, {0.001f, a}, {3.0f, a}, {4.0f, b}, {7.99f, b}, {8.0f, nullptr},
        {10.0f, nullptr}, {10.5f, c}, {11.0f, nullptr}};
    // The height of 50, far from the areas at 0, shows that only x counts.
    for (const auto& t : cases)
        EXPECT_EQ(list->FindArea(RadirEngine::Vector3 {t.x, 50.0f, 0.0f}), t.found) << "x " << t.x;
}

// The scene names its areas before they awake; an unnamed one is noted, a named one is not.
TEST_F(AreaLookup, AnAreaWithoutANameIsNotedWhenItAwakes)
{
    for (const char* name : std::initializer_list<const char*> {"", nullptr, "Jump"})
    {
        Radir::GameObject& holder = Object("Area", 0.0f, 0.0f);
        // Inactive while the script is added, so the area does not awake until its name has been
        // set.
        holder.SetActive(false);
        auto* area = Script<Game::AreaZone>(holder);
        area->areaName = name != nullptr ? managed::String::NewFromUTF8(name) : nullptr;
        BindingTests::LogEntries log;
        holder.SetActive(true);
        // An empty name counts as unnamed just like null, so both expect one note.
        const size_t notes = name != nullptr && *name != '\0' ? 0u : 1u;
        ASSERT_EQ(BindingTests::LogEntries::Entries().size(), notes) << (name != nullptr ? name : "null");
        if (notes != 0)
        {
            EXPECT_EQ(BindingTests::LogEntries::Entries()[0].message, Game::AreaZone::kUnnamedNote);
        }
    }
}

// The tables hold "\\n" for a line break and two single quotes for a double quote.
TEST_F(AreaLookup, AHintShowsItsLocalisedTextItsKeyWhenTheTextIsMissingAndNothingForNoKey)
{
    auto* texts = managed::Dictionary<managed::String*, managed::String*>::New();
    // The stored text holds a backslash followed by the letter n, not a line break; HintText has
    // to convert it along with the paired quotes.
    texts->Add(managed::String::NewFromUTF8("hint.jump"), managed::String::NewFromUTF8("Tap\\nto ''jump''"));
    Game::Localization::texts = texts;
    auto* hint = Script<Game::HintArea>(Object("Hint", 0.0f, 0.0f));
    EXPECT_EQ(hint->width, 1.0f) << "the area's defaults";
    EXPECT_EQ(hint->timeScale, 1.0f);
    const struct
    {
        const char* key;
        const char* text;
        size_t warnings;
    } cases[] = {{"hint.jump", "Tap\nto \"jump\"", 0}, {"hint.gone", "hint.gone", 1}, {"", "", 0}, {nullptr, "", 0}};
    for (const auto& c : cases)
    {
        BindingTests::LogEntries log;
        hint->hintKey = c.key != nullptr ? managed::String::NewFromUTF8(c.key) : nullptr;
        EXPECT_EQ(hint->HintText()->ToUTF8(), c.text) << (c.key != nullptr ? c.key : "null");
        EXPECT_EQ(BindingTests::LogEntries::Entries().size(), c.warnings) << "a look-up of a missing key warns";
    }
    // The table is static, so it would otherwise stay in place for later tests.
    Game::Localization::texts = nullptr;
}
} // namespace GameTests
