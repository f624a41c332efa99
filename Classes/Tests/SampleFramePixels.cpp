/*
 * Checks a screenshot of the sample scene against colours computed from the scene's own data, so
 * no reference image is stored. DecodeScreenshot fills a ScenePixels with size and pixels only;
 * the camera rectangle and colour space keep what the caller set, and both steer the later checks.
 * A check turns a texel into a world point, the point into a pixel through WorldToPixel, and
 * compares that pixel with the tinted, blended colour from BlendedChannel. World y and the camera
 * rectangle count upward while image rows count downward, and WorldToPixel is where the two meet.
 */
#include "Classes/Tests/SampleFramePixels.h"

#include "Platform/System/FileBytes.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace
{
// The centre of texel (tx, ty) of a one-unit sprite whose pivot (its middle) is at (x, y).
void TexelCentre(float x, float y, int tx, int ty, float& worldX, float& worldY)
{
    // The added half moves the point from the texel's corner to its middle, so rounding to a pixel
    // does not slip into a neighbour. At 16 texels a side, texel 0 would lie at x - 0.46875.
    worldX = x - 0.5f + (float(tx) + 0.5f) / float(kSampleTextureSize);
    worldY = y - 0.5f + (float(ty) + 0.5f) / float(kSampleTextureSize);
}

const SampleSceneNode& FindSampleNode(const char* name)
{
    for (const SampleSceneNode& node : GetSampleSceneNodes())
    {
        if (std::string(node.name) == name)
            return node;
    }
    // This failure does not stop the test: the caller goes on with the first node, which keeps the
    // returned reference valid as long as the scene has a node.
    ADD_FAILURE() << "no node " << name;
    return GetSampleSceneNodes()[0];
}

struct CameraRect
{
    int x, y, width, height;
};

CameraRect CameraRectOf(const ScenePixels& image)
{
    // Only the width is tested, so a caller that sets it must set a nonzero height too:
    // WorldToPixel divides by it.
    if (image.cameraWidth == 0)
        return {0, 0, image.width, image.height};
    return {image.cameraX, image.cameraY, image.cameraWidth, image.cameraHeight};
}

float DecodeSRGB(float value)
{
    // Takes 0 to 1, not bytes; 0.5 becomes about 0.214.
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float EncodeSRGB(float value)
{
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

// A channel byte of the frame: the texel times the tint, over the background by the alpha; in
// linear space the product and the blend are taken in linear light and the result is encoded.
float BlendedChannel(int colorSpace, float texel, float tint, float alpha, float background)
{
    // Texel and background are bytes' values (0 to 255), tint and alpha 0 to 1. Texel 200, tint
    // 0.5, alpha 0.5 over 100 gives 50 + 50 = 100.
    if (colorSpace == 0)
        return texel * tint * alpha + background * (1.0f - alpha);
    // Alpha is a coverage weight and is not decoded. White at alpha 0.5 over black gives 0.5 in
    // linear light, which encodes to about 187, where the gamma branch gives 127.5.
    const float lit
        = DecodeSRGB(texel / 255.0f) * DecodeSRGB(tint) * alpha + DecodeSRGB(background / 255.0f) * (1.0f - alpha);
    return EncodeSRGB(lit) * 255.0f;
}
} // namespace

::testing::AssertionResult SpriteTexelNear(
    const ScenePixels& image, float x, float y, int tx, int ty, const ColorRGBAf& tint, const float (&under)[3])
{
    float worldX = 0.0f;
    float worldY = 0.0f;
    TexelCentre(x, y, tx, ty, worldX, worldY);
    uint8_t rgba[4];
    SampleTexturePixel(tx, ty, rgba);
    float expected[3];
    // The texel's own alpha, rgba[3], plays no part, so the expected colour describes opaque
    // texels.
    for (int c = 0; c < 3; ++c)
        expected[c] = BlendedChannel(image.colorSpace, float(rgba[c]), tint[c], tint.a, under[c]);
    return PixelNear(image, worldX, worldY, expected);
}

bool DecodeScreenshot(const std::string& path, ScenePixels& out)
{
    std::string png;
    if (!ReadFileBytes(path, png) || png.empty())
        return false;
    PngDecoder decoder;
    decoder.SetMemorySource(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    if (decoder.HasFailed())
        return false;
    out.width = decoder.GetWidth();
    out.height = decoder.GetHeight();
    // Decode writes rows of width * 4 bytes straight into this buffer, so it must have its full
    // size first.
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    decoder.Decode(out.rgba.data(), out.width * 4, false, kTexFormatRGBA32);
    return !decoder.HasFailed() && out.width > 0 && out.height > 0;
}

void WorldToPixel(const ScenePixels& image, float x, float y, int& column, int& rowFromTop)
{
    const CameraRect rect = CameraRectOf(image);
    // The orthographic size is half the view's height, so the height alone sets the scale and the
    // width follows from the aspect. For a 1000 by 500 image at size 5, a unit is 50 pixels, left
    // is -10 and bottom is -4; the point (0, 1) lands in column 500, row 500 - 1 - 250 = 249.
    const float pixelsPerUnit = float(rect.height) / (2.0f * kSampleCameraOrthographicSize);
    const float left = -kSampleCameraOrthographicSize * float(rect.width) / float(rect.height);
    const float bottom = 1.0f - kSampleCameraOrthographicSize;
    // Floor, not a plain cast, keeps a point just left of the view at column -1 instead of pulling
    // it to 0. Nothing is clamped here; PixelAt reports points off the image.
    column = rect.x + int(std::floor((x - left) * pixelsPerUnit));
    rowFromTop = image.height - 1 - (rect.y + int(std::floor((y - bottom) * pixelsPerUnit)));
}

bool PixelMatches(const ScenePixels& image, int column, int row, const float (&expected)[3])
{
    // Needed before At, whose black pixel for outside positions would match an expected black.
    if (column < 0 || row < 0 || column >= image.width || row >= image.height)
        return false;
    const uint8_t* pixel = image.At(column, row);
    for (int c = 0; c < 3; ++c)
    {
        if (std::fabs(float(pixel[c]) - expected[c]) > 3.0f)
            return false;
    }
    return true;
}

::testing::AssertionResult PixelAt(const ScenePixels& image, int column, int row, const float (&expected)[3])
{
    if (PixelMatches(image, column, row, expected))
        return ::testing::AssertionSuccess();
    // Repeats the bounds test only to choose the message, since PixelMatches answers false for
    // both cases.
    if (column < 0 || row < 0 || column >= image.width || row >= image.height)
        return ::testing::AssertionFailure() << "(" << column << ", " << row << ") is off the image";
    const uint8_t* pixel = image.At(column, row);
    return ::testing::AssertionFailure() << "pixel (" << column << ", " << row << ") is " << int(pixel[0]) << " "
                                         << int(pixel[1]) << " " << int(pixel[2]) << ", expected " << expected[0]
                                         << " " << expected[1] << " " << expected[2];
}

::testing::AssertionResult PixelNear(const ScenePixels& image, float x, float y, const float (&expected)[3])
{
    int column = 0;
    int row = 0;
    WorldToPixel(image, x, y, column, row);
    return PixelAt(image, column, row, expected);
}

void ExpectSampleScenePixels(const ScenePixels& image)
{
    const float background[3] = {
        kSampleCameraBackground[0] * 255.0f, kSampleCameraBackground[1] * 255.0f, kSampleCameraBackground[2] * 255.0f};
    // Top left of the camera's view: nothing is drawn there.
    const CameraRect rect = CameraRectOf(image);
    const float halfWidth = kSampleCameraOrthographicSize * float(rect.width) / float(rect.height);
    EXPECT_TRUE(PixelNear(image, 0.2f - halfWidth, 5.8f, background));

    const auto texel = [&image](int tx, int ty, const ColorRGBAf& tint, const float(&under)[3], float(&out)[3])
    {
        uint8_t rgba[4];
        SampleTexturePixel(tx, ty, rgba);
        for (int c = 0; c < 3; ++c)
            out[c] = BlendedChannel(image.colorSpace, float(rgba[c]), tint[c], tint.a, under[c]);
    };
    const SampleSceneNode& player = FindSampleNode("Player");
    const SampleSceneNode& weapon = FindSampleNode("Weapon");
    const SampleSceneNode& enemy = FindSampleNode("Enemy");
    const float playerX = player.localPosition.x;
    const float playerY = player.localPosition.y;
    // The weapon's position is relative to the player, so the two are added; rotation and scale
    // are not considered.
    const float weaponX = playerX + weapon.localPosition.x;
    const float weaponY = playerY + weapon.localPosition.y;
    ASSERT_GT(weapon.sortingOrder, player.sortingOrder);
    ASSERT_GT(weapon.localPosition.z, 0.0f) << "the weapon must lie behind the player for the order to matter";
    // With the weapon farther away, depth alone would put the player on top, so seeing the weapon
    // proves the sorting order decided.
    ASSERT_EQ(player.spriteColor.a, 1.0f);
    ASSERT_EQ(weapon.spriteColor.a, 1.0f);

    // Player texels the weapon does not cover.
    for (const auto& [tx, ty] : {std::pair {3, 3}, std::pair {1, 12}, std::pair {6, 1}})
    {
        float x = 0.0f;
        float y = 0.0f;
        float expected[3];
        TexelCentre(playerX, playerY, tx, ty, x, y);
        texel(tx, ty, player.spriteColor, background, expected);
        EXPECT_TRUE(PixelNear(image, x, y, expected)) << "player texel " << tx << ", " << ty;
    }
    // Where the two overlap the weapon's tinted texels show.
    for (const auto& [tx, ty] : {std::pair {2, 4}, std::pair {7, 1}, std::pair {0, 9}})
    {
        float x = 0.0f;
        float y = 0.0f;
        float expected[3];
        TexelCentre(weaponX, weaponY, tx, ty, x, y);
        // Keeps the sampled point inside the player's unit square; outside it the check would say
        // nothing about overlap.
        ASSERT_LT(std::fabs(x - playerX), 0.5f);
        ASSERT_LT(std::fabs(y - playerY), 0.5f);
        // The player lies beneath here, yet background can be passed: the weapon's alpha was
        // asserted to be 1, so what is under it has weight 0.
        texel(tx, ty, weapon.spriteColor, background, expected);
        EXPECT_TRUE(PixelNear(image, x, y, expected)) << "weapon texel " << tx << ", " << ty;
    }
    // The half-transparent enemy over the background.
    ASSERT_LT(enemy.spriteColor.a, 1.0f);
    for (const auto& [tx, ty] : {std::pair {8, 8}, std::pair {5, 10}, std::pair {14, 2}})
    {
        float x = 0.0f;
        float y = 0.0f;
        float expected[3];
        TexelCentre(enemy.localPosition.x, enemy.localPosition.y, tx, ty, x, y);
        texel(tx, ty, enemy.spriteColor, background, expected);
        EXPECT_TRUE(PixelNear(image, x, y, expected)) << "enemy texel " << tx << ", " << ty;
    }

    // The player's left edge, on a row through its lower texels, within a pixel of where it lies.
    int edgeColumn = 0;
    int row = 0;
    WorldToPixel(image, playerX - 0.5f, playerY - 0.3f, edgeColumn, row);
    int firstDrawn = -1;
    // Stops at the first pixel that differs from the background, so nothing else may be drawn left
    // of the player on this row. If none differs, firstDrawn stays -1 and an edge expected at
    // column 240 misses by 241.
    for (int column = rect.x; column < rect.x + rect.width && firstDrawn < 0; ++column)
    {
        const uint8_t* pixel = image.At(column, row);
        if (std::fabs(float(pixel[0]) - background[0]) > 3.0f || std::fabs(float(pixel[1]) - background[1]) > 3.0f
            || std::fabs(float(pixel[2]) - background[2]) > 3.0f)
            firstDrawn = column;
    }
    EXPECT_LE(std::abs(firstDrawn - edgeColumn), 1) << "edge at " << firstDrawn << ", expected " << edgeColumn;
}
