#include "Tools/SampleDataBuilder/SampleStrings.h"

namespace
{
constexpr SampleString kStrings[] = {
    // The level names: "level.name." and the catalog's name key, as the screens ask for them.
    {"level.name.intro", "First steps", "Erste Schritte"},
    {"level.name.1_1", "Meadow run", "Wiesenlauf"},
    {"level.name.1_2", "Two colours", "Zwei Farben"},
    {"level.name.1_3", "The long jump", "Der Weitsprung"},
    {"level.name.2_1", "Cave mouth", "Höhleneingang"},
    {"level.name.2_2", "Deep dark", "Tiefe Nacht"},
    // The levels' hints, shown while the runner is in their area.
    {"hint.intro.finish", "Almost there: run through the flag!", "Fast geschafft: lauf durch die Flagge!"},
    // The menus.
    {"menu.title", "RADIR", "RADIR"},
    {"menu.play", "PLAY", "SPIELEN"},
    {"menu.settings", "SETTINGS", "EINSTELLUNGEN"},
    {"menu.back", "BACK", "ZURÜCK"},
    {"worlds.title", "CHOOSE A WORLD", "WÄHLE EINE WELT"},
    {"worlds.goals", "GOALS", "ZIELE"},
    {"world.1", "MEADOW", "WIESE"},
    {"world.2", "CAVES", "HÖHLEN"},
    // The level list.
    {"levels.goals", "NEW GOALS!", "NEUE ZIELE!"},
    {"levels.goalsNeeded", "COLLECT MORE GOALS", "SAMMLE MEHR ZIELE"},
    {"levels.locked", "FINISH THE LEVEL BEFORE", "SCHAFFE ERST DAS LEVEL DAVOR"},
    {"levels.ok", "OK", "OK"},
    // The results screen.
    {"results.time", "Time", "Zeit"},
    {"results.best", "Best", "Bestzeit"},
    {"results.target", "Next medal", "Nächste Medaille"},
    {"results.goals", "Goals", "Ziele"},
    {"results.goal.a", "Pickups", "Sammelstücke"},
    {"results.goal.b", "Bonus", "Bonus"},
    {"results.goal.c", "No switch", "Ohne Schalter"},
    {"results.newbest", "New best!", "Neue Bestzeit!"},
    {"results.retry", "Retry", "Nochmal"},
    {"results.menu", "Menu", "Menü"},
    {"results.replay", "Replay", "Ansehen"},
    {"results.leaderboard.all", "Everyone", "Alle"},
    {"results.leaderboard.friends", "Friends", "Freunde"},
    // The level's pause panel (its goal rows take the results screen's goal names).
    {"pause.title", "Paused", "Pause"},
    {"pause.quit", "Quit", "Beenden"},
    {"pause.restart", "Restart", "Neustart"},
    {"pause.resume", "Resume", "Weiter"},
    // The head-up display's hints, one at a time at the screen's foot.
    {"hint.a", "Tap the left half to switch colour", "Tippe links, um die Farbe zu wechseln"},
    {"hint.b", "Tap the right half to jump", "Tippe rechts, um zu springen"},
    {"hint.c", "Tap right again in the air for a second jump",
        "Tippe in der Luft noch einmal rechts für einen zweiten Sprung"},
    {"hint.d", "Run on the ground of your own colour", "Lauf auf dem Boden deiner eigenen Farbe"},
    // The goal intro and the review prompt.
    {"intro.firstgoal", "A goal! Collect every pickup of a kind to hold it.",
        "Ein Ziel! Sammle alle Stücke einer Art, um es zu halten."},
    {"intro.allgoals", "Both goals held: finish without a switch for the third.",
        "Beide Ziele gehalten: komm ohne Schalter ins Ziel für das dritte."},
    {"intro.continue", "Continue", "Weiter"},
    {"review.question", "Enjoying the run? Rate it in the store.", "Gefällt dir das Spiel? Bewerte es im Store."},
    {"review.rate", "Rate now", "Jetzt bewerten"},
    {"review.later", "Later", "Später"},
    {"review.never", "Never", "Nie"},
    // The settings.
    {"settings.title", "SETTINGS", "EINSTELLUNGEN"},
    {"settings.music", "MUSIC", "MUSIK"},
    {"settings.effects", "SOUND EFFECTS", "GERÄUSCHE"},
    {"settings.swap", "SWAP SIDES", "SEITEN TAUSCHEN"},
    {"settings.language", "LANGUAGE", "SPRACHE"},
    {"settings.languagename", "ENGLISH", "DEUTSCH"},
    {"settings.reset", "RESET PROGRESS", "FORTSCHRITT LÖSCHEN"},
    {"settings.reset.question", "Delete all progress? This cannot be undone.",
        "Allen Fortschritt löschen? Das lässt sich nicht rückgängig machen."},
    {"settings.reset.yes", "YES", "JA"},
    {"settings.reset.no", "NO", "NEIN"},
    {"settings.credits", "CREDITS", "ABSPANN"},
    {"settings.tutorial", "HOW TO PLAY", "SO GEHT'S"},
    // The credits, one line a key, in the order the credits compose them.
    {"CreditsTitle", "RADIR", "RADIR"},
    {"CreditsDesign", "Game design: Mira Okafor", "Spieldesign: Mira Okafor"},
    {"CreditsCode", "Programming: Jonas Brandt", "Programmierung: Jonas Brandt"},
    {"CreditsArt", "Art: Lena Sato", "Grafik: Lena Sato"},
    {"CreditsMusic", "Music: Tomas Reyes", "Musik: Tomas Reyes"},
    {"CreditsSound", "Sound: Ada Lindqvist", "Ton: Ada Lindqvist"},
    {"CreditsThanks", "Thank you for playing!", "Danke fürs Spielen!"},
    // How to play: the two halves of the screen and what runs under the runner.
    {"tutorial.title", "HOW TO PLAY", "SO GEHT'S"},
    {"tutorial.left", "LEFT HALF", "LINKE HÄLFTE"},
    {"tutorial.right", "RIGHT HALF", "RECHTE HÄLFTE"},
    {"tutorial.colour", "Tap: switch colour", "Tippen: Farbe wechseln"},
    {"tutorial.jump", "Tap: jump\nTap in the air: second jump", "Tippen: springen\nIn der Luft: zweiter Sprung"},
    {"tutorial.ground", "Run on the ground of your own colour", "Lauf auf dem Boden deiner eigenen Farbe"},
    {"tutorial.swapped", "(sides swapped in the settings: the other way round)",
        "(Seiten in den Einstellungen getauscht: umgekehrt)"},
};
} // namespace

std::span<const SampleString> GetSampleStrings()
{
    return kStrings;
}
