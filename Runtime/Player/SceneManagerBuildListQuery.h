#pragma once

// Lets the scene manager read the build list from the loaded build settings. Called once during
// start-up; loads by name or build index find nothing before it.
void InstallSceneManagerBuildListQuery();
