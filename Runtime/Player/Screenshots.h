#pragma once

#include <cstdint>
#include <string>

class PngFrameEncoder;

// What a screenshot needs of the layers above the player: the device's read-back, PNG writing
// and the super-size steps over cameras and textures. Each layer installs its functions; a
// missing read-back fails the capture, a missing PNG writer fails the store, and missing
// super-size steps leave cameras and textures as they are. Main thread; installed before the
// first frame.
struct ScreenshotServices
{
    // Reads the current target's rectangle (y from the bottom) as RGBA32 rows, bottom row first,
    // `rowBytes` apart. False when nothing could be read.
    bool (*readbackRGBA32)(int x, int y, int width, int height, uint8_t* pixels, int rowBytes) = nullptr;
    // Encodes RGBA32 rows (bottom row first, `width * 4` bytes apart) as an RGB PNG through the
    // writer's encoder, which keeps its buffers from frame to frame, and writes it to the path;
    // the file shows the image upright. Called on the writer thread.
    bool (*writeRGBA32AsPNG)(const uint8_t* pixels, int width, int height, PngFrameEncoder& encoder, const char* path)
        = nullptr;
    // Saves the on-screen cameras and the texture sampling state, sharpens textures for `factor`.
    void (*beginSuperSize)(int factor) = nullptr;
    // Puts every saved camera on its own projection, offset by the sub-pixel of tile (column, row).
    void (*jitterCameras)(int column, int row, int factor) = nullptr;
    // Restores cameras and textures.
    void (*endSuperSize)() = nullptr;
};

const ScreenshotServices& GetScreenshotServices();
void SetScreenshotServices(const ScreenshotServices& services);

// Remembers a request: the file name inside the documents folder, written as PNG whatever its
// extension; super size clamped to 0..16 (2 or more renders the frame again at that multiple).
// A later request replaces a pending one.
void QueueScreenshot(const char* fileName, int superSize);
bool IsScreenshotRequested();
// Captures the finished frame from the bound back buffer when a request is pending and hands it
// to the writer thread; the host calls it while preparing the frame for presenting.
void CaptureScreenshotIfRequested();
// Waits for every screenshot to be written; engine shut-down calls it.
void WaitForScreenshotWriter();
// How many writer threads encode screenshots in turn (1 to 8; 0: half the processors, at most
// 8). Waits for the writers first.
void SetScreenshotWriterCount(int count);

// A folder that stands in for the documents folder (the headless player's screenshot folder);
// empty restores the documents folder.
void SetScreenshotFolder(const std::string& folder);
// The pending path and super size (tests).
std::string GetPendingScreenshotPath();
int GetPendingScreenshotSuperSize();
