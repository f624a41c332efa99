#pragma once

#include <string>
#include <vector>

// Frameworks loaded at run time. This machine has none: a bundle loads only where a test has
// registered it, with the class names it holds. Main thread only.
void RegisterLoadableBundle(const std::string& path, std::vector<std::string> classNames);
void ResetLoadableBundlesForTests();

bool LoadBundle(const std::string& path);
void UnloadBundle(const std::string& path);
bool IsBundleLoaded(const std::string& path);
// Whether a loaded bundle holds the class.
bool LookUpBundleClass(const std::string& className);
