#pragma once

// Adds the UI library's script image "RadirEngine.UI.dll" to the runtime's registry; once per
// process, before the runtime starts or its metadata is written (a second call does nothing).
void RegisterWidgets();
