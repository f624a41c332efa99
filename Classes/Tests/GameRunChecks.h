#pragma once

#include "Classes/Tests/SampleFramePixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the whole-program game tests read back from a run: its files, its sound mix and its frames.
std::string ReadWholeFile(const std::string& path);
// What a command prints on its standard output and error.
std::string CommandOutput(const std::string& command);
// A file of the game's binary object stream as the stream format's own reader (written apart from
// the game's codec) lists it: one "field.path=value" line each.
std::string ObjectStreamText(const std::string& path);
// The game's leaderboards as the game service is configured for them, one "board" line of the
// service's "players.txt" each: level times, the lowest ranked first.
std::string SampleBoardFixtures();
// The largest sample (of 1.0 full scale) of a 16-bit PCM WAV between two times; -1 when the file
// cannot be read.
double WavPeakBetween(const std::string& path, double from, double to);
// A colour of the sample build (0 to 1) as the frame's bytes.
void ColourBytes(const float (&colour)[4], float (&bytes)[3]);
// A box of the landscape frame, in canvas units from the centre (the frame's pixels are the canvas
// units), holds a pixel of these bytes (within 3).
::testing::AssertionResult FrameBoxHolds(
    const ScenePixels& image, float x, float y, float width, float height, const float (&bytes)[3]);
// Every pixel of such a box has these bytes (within 3): nothing is drawn there over them.
::testing::AssertionResult FrameBoxIsOnly(
    const ScenePixels& image, float x, float y, float width, float height, const float (&bytes)[3]);
// The level list's centred tile in a landscape frame: whether its result plate shows, and which
// goals its marks show held, as "ABC" with '-' for each one missing.
bool CentredTileShowsResult(const ScenePixels& image);
std::string CentredTileGoals(const ScenePixels& image);
// A popup of the level list in a landscape frame: its box in the middle, over the list darkened by
// the popup's shade.
bool ListPopupShown(const ScenePixels& image);
// The centred tile's goals over frames in order, each change once, from frames showing it at rest
// with its plate:
// "---A--AB-" reveals goal A, then B.
std::string CentredTileGoalSteps(const std::vector<ScenePixels>& frames);
