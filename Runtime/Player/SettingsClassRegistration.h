#pragma once

// Records the class callbacks of the settings managers (PlayerSettings, BuildSettings,
// QualitySettings) for Object::BuildClassRegistry and the class initialisers; the engine's class
// list calls it before the registry is built.
void RegisterSettingsClasses();
