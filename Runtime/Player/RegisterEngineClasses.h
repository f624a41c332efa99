#pragma once

// Records the class callbacks of every engine class of this build for Object::BuildClassRegistry
// and the class initialisers. Once per process, before the registry is built.
void RegisterEngineClasses();
