#pragma once

class GfxDeviceGLES;

// The engine's classes, the job system and an OpenGL ES device on Mesa, made once for the whole
// benchmark program; null when EGL cannot make a context.
GfxDeviceGLES* BenchmarkGLDevice();
