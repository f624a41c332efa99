#pragma once

// The device's GL context API, stood in for by a surfaceless EGL display on Mesa. One master
// context per process, with a small pbuffer as its back buffer. Engine code includes only this
// header; EGL stays behind it.

// Makes the master context for GL ES API version 2 or 3 (once; later calls answer whether it
// exists) and makes it current on the calling thread. False when EGL cannot make one;
// GetGraphicsContextFailureGLES then says why.
bool CreateMasterGraphicsContext(int apiVersion);
// Releases the master context, its back buffer and the display.
void DestroyMasterGraphicsContext();
const char* GetGraphicsContextFailureGLES();

// The master context stays valid while it exists; only a loss the hook below reports makes it
// invalid, until QueryGraphicsContextLostGLES has told of the loss.
bool IsGraphicsContextValidGLES();
// Writes whether the context was lost (only the test hook below ever says so); returns true.
bool QueryGraphicsContextLostGLES(bool& lost);
// Makes the master context current on the calling thread (false when there is none).
bool MakeMasterContextCurrentGLES();
// Leaves no context current on the calling thread.
void ClearCurrentContextGLES();
// The platform context current on the calling thread; null when none.
void* GetCurrentGraphicsContextGLES();

// Contexts in the master's share group: textures, buffers and renderbuffers are the master's,
// framebuffers belong to each context. They draw over the master's back buffer when current.
// Null when there is no master context or EGL refuses one.
void* CreateSharedGraphicsContextGLES();
void DestroySharedGraphicsContextGLES(void* context);
// Makes the context (the master or a shared one) current on the calling thread; null leaves
// none current. False when EGL refuses.
bool MakeGraphicsContextCurrentGLES(void* context);
// The master context's handle; null when there is none.
void* GetMasterGraphicsContextGLES();

// Tests simulate a lost context through this hook, which answers whether the context was lost
// just now; null restores "never lost".
using GraphicsContextLostHook = bool (*)();
void SetGraphicsContextLostHook(GraphicsContextLostHook hook);

// The back buffer's size in pixels: 640 x 360 unless set before the master context is made.
void SetMasterBackBufferSizeGLES(int width, int height);
int GetMasterBackBufferWidthGLES();
int GetMasterBackBufferHeightGLES();
// Makes the back buffer store sRGB-encoded colour (writes are encoded, blending happens in linear
// light) or plain colour again; its contents are lost. False, with the back buffer unchanged,
// when there is no master context or EGL cannot make an sRGB surface.
bool SetMasterBackBufferSRGBGLES(bool srgb);
bool IsMasterBackBufferSRGBGLES();

// Shows the finished frame: swaps the back buffer, then calls the present hook, through which
// the host hears of each present. No result.
void PresentFrameGLES();
using GraphicsPresentHook = void (*)();
void SetGraphicsPresentHook(GraphicsPresentHook hook);
GraphicsPresentHook GetGraphicsPresentHook();
// The host keeps no blit resources of its own on this machine; kept for the device's shut-down.
void ReleaseHostBlitResourcesGLES();

// Entry points of the GL library. Core names come from the library's exports, which hold core
// names only. Extension names come from EGL, which hands out a stub even for names the driver
// does not know: callers ask for one only after the extension string has advertised it.
void* GetGLLibraryProcAddress(const char* name);
void* GetGLExtensionProcAddress(const char* name);
