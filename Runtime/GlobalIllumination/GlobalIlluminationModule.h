#pragma once

class EnlightenRuntimeManager;

// The real-time GI module's life: created by the engine's module start-up, published as
// IEnlighten, run from the player loop's GI hook and destroyed at player shutdown.
//
// Main thread.
void CreateEnlightenRuntimeManager();
void DestroyEnlightenRuntimeManager();
void EnlightenRuntimeManagerUpdate();
EnlightenRuntimeManager* GetEnlightenRuntimeManager();
bool IsEnlightenRuntimeManagerCreated();

// For the program (host, sample builder): adds the module's start-up through the program's
// module registrations. Before InitializeEngine.
void RegisterGlobalIllumination();
