#include "Runtime/ObjectModel/SceneLocation.h"

#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"

bool SceneNameMatchesPath(std::string_view name, std::string_view scenePath)
{
    const CoreString withoutExtension = RemovePathExtension(scenePath);
    if (EqualsIgnoreCase(name, GetLastPathComponent(withoutExtension)))
        return true;
    const size_t firstSlash = withoutExtension.find('/');
    return firstSlash != CoreString::npos
        && EqualsIgnoreCase(name, std::string_view(withoutExtension).substr(firstSlash + 1));
}

CoreString SceneNameFromPath(std::string_view scenePath)
{
    return RemovePathExtension(GetLastPathComponent(scenePath));
}
