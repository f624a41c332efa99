#pragma once

class GLInterfaceGLES;
struct GraphicsCapsGLES;

// Fills the capability fields the GL foundation reads from the API level, the extension string
// and the limits of the current context. A capability whose entry point the table lacks stays
// off, so its null pointer is never called.
void DetectGLCapsGLES(GLInterfaceGLES& gl, int apiLevel, GraphicsCapsGLES& caps);
