#include "Tools/SampleDataBuilder/SampleStrings.h"

namespace
{
constexpr SampleString kStrings[] = {
    // The level names (the catalog's name keys).
    {"intro", "First steps", "Erste Schritte"},
    {"1_1", "Meadow run", "Wiesenlauf"},
    {"1_2", "Two colours", "Zwei Farben"},
    {"1_3", "The long jump", "Der Weitsprung"},
    {"2_1", "Cave mouth", "Höhleneingang"},
    {"2_2", "Deep dark", "Tiefe Nacht"},
    // The menus.
    {"menu.title", "RADIR", "RADIR"},
    {"menu.play", "PLAY", "SPIELEN"},
    {"menu.settings", "SETTINGS", "EINSTELLUNGEN"},
    {"menu.back", "BACK", "ZURÜCK"},
    {"worlds.title", "CHOOSE A WORLD", "WÄHLE EINE WELT"},
    {"worlds.goals", "GOALS", "ZIELE"},
    {"world.1", "MEADOW", "WIESE"},
    {"world.2", "CAVES", "HÖHLEN"},
};
} // namespace

std::span<const SampleString> GetSampleStrings()
{
    return kStrings;
}
