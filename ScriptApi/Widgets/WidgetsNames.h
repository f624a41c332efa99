#pragma once

namespace RadirEngine::UI
{
// The UI library's script image and the namespace of its classes.
inline constexpr const char* kWidgetsImageName = "RadirEngine.UI.dll";
inline constexpr const char* kWidgetsNamespace = "RadirEngine.UI";
} // namespace RadirEngine::UI
