#pragma once

// Adds the script classes of "RadirEngine.dll" to the engine's script image. Every program that
// starts the scripting runtime or writes its metadata file calls it before either, so that the
// player, the metadata writer, the sample-data builder and the tests describe one image.
// Idempotent; main thread.
void RegisterScriptApi();
