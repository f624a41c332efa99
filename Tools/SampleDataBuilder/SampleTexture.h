#pragma once

#include <cstdint>

class SampleDataSession;
class Texture2D;

inline constexpr const char* kSampleTextureName = "TestPattern";
inline constexpr int kSampleTextureSize = 16;
inline constexpr int64_t kSampleTexturePathID = 3;

// The readable RGBA32 test pattern of the shared assets: pixel (x, y) is
// (16x, 16y, 255 on the dark squares of a 4-pixel checker else 0, 255).
Texture2D* CreateSampleTexture(SampleDataSession& session);
void SampleTexturePixel(int x, int y, uint8_t (&rgba)[4]);
