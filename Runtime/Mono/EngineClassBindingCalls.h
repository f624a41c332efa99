#pragma once

// The internal calls of the small engine classes: gradient and curve handles, culling group
// release, gizmos (nothing on a player), the cursor and the unhandled-exception handler.
void RegisterEngineClassBindingCalls();

// Destroys and frees a native culling group; filled by the culling code (none: nothing to free).
using CullingGroupRelease = void (*)(void* group);
void SetCullingGroupRelease(CullingGroupRelease release);
