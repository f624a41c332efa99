#pragma once

class GLInterfaceGLES;
struct GraphicsCaps;

// Fills GetGraphicsCaps() from the current context: strings, version, limits, vendor flags and
// every feature rule. `apiLevel` is clamped to what a desktop context offers and written back.
// `physicalMemoryMB` < 0 reads the machine's. A capability whose entry point the table lacks
// stays off, so its null pointer is never called.
void DetectGraphicsCapsGLES(GLInterfaceGLES& gl, int& apiLevel, int physicalMemoryMB = -1);

// Needs the translation tables: probes each render-texture format with a 16x16 framebuffer.
void DetectRenderTextureFormatsGLES(GLInterfaceGLES& gl, int apiLevel);

// The version-string rules: glesVersion, driverInfoString and fixedVersionString.
void ParseGLVersionStringGLES(const char* version, GraphicsCaps& caps);

// A quarter of the smallest power of two not below the physical memory.
float VideoMemoryMBForPhysicalGLES(int physicalMemoryMB);
