#pragma once

// Records the class callbacks of the scripting bridge's engine classes (TextAsset, MonoScript,
// MonoManager, RuntimeInitializeOnLoadManager) for Object::BuildClassRegistry and the class
// initialisers; the engine's class list calls it before the registry is built.
void RegisterScriptingClasses();
