#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"

#include "Tools/SampleDataBuilder/SampleScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A screenshot of the sample scene, decoded, with the pixel rectangle its main camera draws into.
struct ScenePixels
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first, as the PNG stores it
    // The main camera's pixel rectangle, from the bottom left as the device counts; the whole
    // image when its width is 0.
    int cameraX = 0;
    int cameraY = 0;
    int cameraWidth = 0;
    int cameraHeight = 0;
    // The colour space the frame was drawn in: 0 gamma, 1 linear (blending in linear light).
    int colorSpace = 0;

    // Outside the image (or when none was decoded) a transparent black pixel, so that a play that
    // wrote no frame fails the checks that read it instead of crashing the program's later tests.
    const uint8_t* At(int column, int rowFromTop) const
    {
        static constexpr uint8_t kOutside[4] = {};
        if (column < 0 || rowFromTop < 0 || column >= width || rowFromTop >= height)
            return kOutside;
        return &rgba[(size_t(rowFromTop) * size_t(width) + size_t(column)) * 4];
    }
};

bool DecodeScreenshot(const std::string& path, ScenePixels& out);
// Where the sample camera (orthographic, size 5, at (0, 1)) puts a world point: the pixel's
// column and row from the top.
void WorldToPixel(const ScenePixels& image, float x, float y, int& column, int& rowFromTop);
// Within 3 of the expected bytes.
::testing::AssertionResult PixelNear(const ScenePixels& image, float x, float y, const float (&expected)[3]);
::testing::AssertionResult PixelAt(const ScenePixels& image, int column, int rowFromTop, const float (&expected)[3]);
// PixelAt's answer without its message: for scans over many pixels, where building a failure's
// text for every pixel that differs was most of a frame check's time.
bool PixelMatches(const ScenePixels& image, int column, int rowFromTop, const float (&expected)[3]);
// Texel (tx, ty) of the one-unit sample sprite whose middle is at (x, y), tinted and blended over
// `under` by the tint's alpha.
::testing::AssertionResult SpriteTexelNear(
    const ScenePixels& image, float x, float y, int tx, int ty, const ColorRGBAf& tint, const float (&under)[3]);
// The background, the sprites' tinted texels sorted and blended, and the player's left edge.
void ExpectSampleScenePixels(const ScenePixels& image);
