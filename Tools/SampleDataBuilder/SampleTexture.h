#pragma once

#include <cstdint>

class SampleDataSession;
class Sprite;
class Texture2D;

inline constexpr const char* kSampleTextureName = "TestPattern";
inline constexpr int kSampleTextureSize = 16;
inline constexpr int64_t kSampleTexturePathID = 3;
inline constexpr const char* kSampleSpriteName = "TestPatternSprite";
inline constexpr int64_t kSampleSpritePathID = 4;
inline constexpr float kSampleSpritePixelsPerUnit = 16.0f;

// The readable RGBA32 test pattern of the shared assets: pixel (x, y) is
// (16x, 16y, 255 on the dark squares of a 4-pixel checker else 0, 255).
Texture2D* CreateSampleTexture(SampleDataSession& session);
void SampleTexturePixel(int x, int y, uint8_t (&rgba)[4]);
// A one-unit sprite over the whole test pattern, pivot in the middle.
Sprite* CreateSampleSprite(SampleDataSession& session, Texture2D& texture);

// The level scenes' plain white texture and its one-unit sprite, tinted by each renderer.
inline constexpr const char* kSampleWhiteSpriteName = "White";
Sprite* CreateSampleWhiteSprite(SampleDataSession& session, Texture2D*& texture);

// The level scenes' white disc (alpha fading over its last texel at the rim, sampled bilinear),
// a one-unit sprite: the runner, the HUD's ring and marks.
inline constexpr const char* kSampleCircleSpriteName = "Circle";
inline constexpr int64_t kSampleCircleTexturePathID = 5;
inline constexpr int64_t kSampleCircleSpritePathID = 6;
Sprite* CreateSampleCircleSprite(SampleDataSession& session, Texture2D*& texture);

// A white ring almost the size of that disc (two texels short of its 64-texel edges),
// kSampleRingTexels wide (both rims fading over a texel): the bursts of pickups and switches. A
// texture alone, for particles.
inline constexpr float kSampleRingTexels = 5.0f;
Texture2D* CreateSampleRingTexture(SampleDataSession& session);

// Black, clear over the middle of the view and darkening toward its corners, where its alpha
// reaches `corner` (0 to 1): the frame's vignette, drawn over the whole screen.
Texture2D* CreateSampleVignetteTexture(SampleDataSession& session, float corner);

// A white strip of three disc slots of which the first `count` hold a disc (tinted by the image):
// one to three medals, as the results screen shows them.
inline constexpr int kSampleMedalSlots = 3;
inline constexpr int kSampleMedalCellTexels = 64;
Sprite* CreateSampleMedalSprite(SampleDataSession& session, int count, Texture2D*& texture);
