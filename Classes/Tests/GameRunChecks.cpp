/*
 * Turns what a run leaves behind (files, command output, sound and screenshots) into values a test
 * can compare. The frame checks share one pixel search: a box holds a colour when a matching pixel
 * is found, and is only that colour when no differing one is. The tile and popup readers work out
 * the expected bytes from the sample build's colours, blending translucent layers, and then ask
 * those box checks. The goal steps come from running the tile readers over frames in order.
 */
#include "Classes/Tests/GameRunChecks.h"

#include "Platform/System/FileBytes.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

std::string ReadWholeFile(const std::string& path)
{
    std::string bytes;
    // The outcome of the read is not passed on, so a caller that depends on the file checks the
    // bytes.
    ReadFileBytes(path, bytes);
    return bytes;
}

std::string CommandOutput(const std::string& command)
{
    // popen reads standard output only, hence the redirection of standard error into it. The
    // pointer closes the pipe on return and the exit status is dropped.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), &pclose);
    std::string output;
    char buffer[512];
    // A line longer than 511 characters arrives in pieces that the appending joins again. If popen
    // fails, the result is empty.
    while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe.get()) != nullptr)
        output += buffer;
    return output;
}

std::string ObjectStreamText(const std::string& path)
{
    // The single quotes keep spaces in a path together, so the path must not contain a single
    // quote itself.
    return CommandOutput("python3 '" RADIR_NRBF_READER "' '" + path + "'");
}

std::string SampleBoardFixtures()
{
    std::string lines;
    for (std::span<const SampleLevel> world : GetSampleCatalogWorlds())
        for (const SampleLevel& level : world)
            if (level.leaderboardId[0] != '\0')
                lines += std::string("board\t") + level.leaderboardId + "\t" + level.sceneName + "\tlower-first\n";
    return lines;
}

double WavPeakBetween(const std::string& path, double from, double to)
{
    const std::string bytes = ReadWholeFile(path);
    const size_t data = bytes.find("data");
    // The size is tested first, because compare throws when its start lies past the end and the
    // header reads below need the bytes up to 27.
    if (bytes.size() < 44 || data == std::string::npos || bytes.compare(8, 4, "WAVE") != 0)
        return -1.0;
    // Reads 16 bits, low byte first. The cast to uint8_t keeps bytes above 127 from being
    // sign-extended.
    const auto word
        = [&bytes](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
    const uint32_t channels = word(22);
    const uint32_t rate = word(24) | word(26) << 16;
    // The samples begin after the four-letter tag and the four-byte chunk size.
    const size_t first = data + 8;
    double peak = 0.0;
    // The end is exclusive: at 48000 Hz, 0.5 to 1.0 covers frames 24000 to 47999.
    for (size_t frame = size_t(from * rate); frame < size_t(to * rate); ++frame)
        for (uint32_t c = 0; c < channels; ++c)
        {
            // Channels are interleaved at two bytes a sample: in stereo, frame 10 of channel 1
            // lies (10 * 2 + 1) * 2 = 42 bytes in.
            const size_t at = first + (frame * channels + c) * 2;
            // A range that runs past the sound ends with the peak so far, 0 if it starts behind
            // the end.
            if (at + 2 > bytes.size())
                return peak;
            peak = std::max(peak, std::fabs(double(int16_t(word(at)))) / 32768.0);
        }
    return peak;
}

void ColourBytes(const float (&colour)[4], float (&bytes)[3])
{
    // Alpha is left out and nothing is rounded: 0.5 becomes 127.5, which the pixel tolerance
    // absorbs.
    for (int c = 0; c < 3; ++c)
        bytes[c] = colour[c] * 255.0f;
}

namespace
{
// The first pixel of a box of the landscape frame (in canvas units from the centre) whose match
// of the bytes (within 3) is `matching`, as (column, row); (-1, -1) when there is none.
std::pair<int, int> FirstInBox(const ScenePixels& image, float x, float y, float width, float height,
    const float (&bytes)[3], bool matching)
{
    const int left = int(float(image.width) / 2.0f + x - width / 2.0f);
    // Canvas y points up and rows count down, so y is subtracted. In a 1334 x 750 frame, a 900 x
    // 160 box at (0, 180) starts at column 217 and row 115.
    const int top = int(float(image.height) / 2.0f - y - height / 2.0f);
    // Clipped to the frame. A box wholly outside has no pixels, so FrameBoxHolds fails on it and
    // FrameBoxIsOnly succeeds.
    for (int row = std::max(top, 0); row < std::min(top + int(height), image.height); ++row)
        for (int column = std::max(left, 0); column < std::min(left + int(width), image.width); ++column)
            if (PixelMatches(image, column, row, bytes) == matching)
                return {column, row};
    return {-1, -1};
}
} // namespace

::testing::AssertionResult FrameBoxHolds(
    const ScenePixels& image, float x, float y, float width, float height, const float (&bytes)[3])
{
    if (FirstInBox(image, x, y, width, height, bytes, true).first >= 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no pixel of " << bytes[0] << " " << bytes[1] << " " << bytes[2]
                                         << " around (" << x << ", " << y << ")";
}

::testing::AssertionResult FrameBoxIsOnly(
    const ScenePixels& image, float x, float y, float width, float height, const float (&bytes)[3])
{
    const std::pair<int, int> other = FirstInBox(image, x, y, width, height, bytes, false);
    if (other.first < 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "something drawn at pixel (" << other.first << ", " << other.second << ")";
}

namespace
{
// The middle of the tile's result row, in canvas units from the frame's centre.
constexpr float kTileResultRowY
    = kSampleLevelStripY - kSampleLevelStripHeight / 2.0f + kSampleTileResultBottom + kSampleTileResultHeight / 2.0f;

// Its corners where the whole tile puts them: not gliding, faded or scaled down.
bool CentredTileAtRest(const ScenePixels& image)
{
    float button[3];
    ColourBytes(kSampleButtonColour, button);
    // Two units in from the edges, so that the 2 x 2 boxes tested around these points lie inside
    // the tile.
    const float halfWidth = kSampleLevelTileWidth / 2.0f - 2.0f, halfHeight = kSampleLevelStripHeight / 2.0f - 2.0f;
    for (float x : {-halfWidth, halfWidth})
        for (float y : {-halfHeight, halfHeight})
            if (!FrameBoxHolds(image, x, kSampleLevelStripY + y, 2.0f, 2.0f, button))
                return false;
    return true;
}
} // namespace

bool CentredTileShowsResult(const ScenePixels& image)
{
    float button[3], plate[3];
    ColourBytes(kSampleButtonColour, button);
    // The plate is translucent over the button. With an alpha of 0.6, a button byte of 100 and a
    // plate byte of 200 give 100 * 0.4 + 200 * 0.6 = 160.
    for (int c = 0; c < 3; ++c)
        plate[c] = button[c] * (1.0f - kSampleTileResultPlate[3])
            + kSampleTileResultPlate[c] * 255.0f * kSampleTileResultPlate[3];
    return FrameBoxHolds(image, kSampleTileTimeX, kTileResultRowY, 20.0f, 20.0f, plate);
}

std::string CentredTileGoals(const ScenePixels& image)
{
    float held[3];
    ColourBytes(kSampleTileGoalHeld, held);
    std::string shown;
    // A goal adds one character whether held or not, so the result has three, which
    // CentredTileGoalSteps relies on.
    for (int goal = 0; goal < 3; ++goal)
        shown += FrameBoxHolds(image, kSampleTileGoalMarkX[goal], kTileResultRowY, 12.0f, 12.0f, held) ? char('A' + goal)
                                                                                                       : '-';
    return shown;
}

bool ListPopupShown(const ScenePixels& image)
{
    float box[3], shaded[3];
    ColourBytes(kSamplePopupColour, box);
    for (int c = 0; c < 3; ++c)
        shaded[c] = kSampleLevelSelectBackground[c] * 255.0f * (1.0f - kSamplePopupShade[3])
            + kSamplePopupShade[c] * 255.0f * kSamplePopupShade[3];
    // Both are needed: the corner pixel shows the shade over the list, the middle shows the box
    // itself.
    return PixelAt(image, 2, 2, shaded)
        && FrameBoxHolds(image, 0.0f, 0.0f, kSamplePopupWidth - 20.0f, kSamplePopupHeight - 20.0f, box);
}

std::string CentredTileGoalSteps(const std::vector<ScenePixels>& frames)
{
    std::string steps;
    for (const ScenePixels& image : frames)
    {
        // Marks are read only from a resting tile with its plate, since a moving or faded one
        // could pass for a missing goal.
        if (!CentredTileAtRest(image) || !CentredTileShowsResult(image))
            continue;
        const std::string shown = CentredTileGoals(image);
        // The last three characters are the state added before. Frames reading ---, ---, A--, AB-
        // give "---A--AB-". The size test comes first because substr must not start before the
        // string.
        if (steps.size() < 3 || steps.substr(steps.size() - 3) != shown)
            steps += shown;
    }
    return steps;
}
