/*
 * Collects class getters into one image description shared by the whole process and hands it to
 * the runtime's registry. Classes are accepted until registration sets a flag; from then on the
 * list stays as it is.
 */
#include "Runtime/Mono/EngineScriptImage.h"

#include <algorithm>
#include <vector>

namespace
{
struct EngineScriptImage
{
    std::vector<managed::DescriptorGetter> classes;
    managed::ImageDefinition definition {kEngineScriptImageName, nullptr, 0};
    bool registered = false;
};

EngineScriptImage& GetEngineScriptImage()
{
    static EngineScriptImage image;
    return image;
}
} // namespace

bool AddEngineScriptClasses(const managed::DescriptorGetter* classes, size_t count)
{
    EngineScriptImage& image = GetEngineScriptImage();
    if (image.registered)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (std::find(image.classes.begin(), image.classes.end(), classes[i]) == image.classes.end())
            image.classes.push_back(classes[i]);
    }
    // Adding to the vector may move its storage, so pointer and count are taken again after each
    // batch.
    image.definition.classes = image.classes.data();
    image.definition.classCount = image.classes.size();
    return true;
}

const managed::ImageDefinition& GetEngineScriptImageDefinition()
{
    return GetEngineScriptImage().definition;
}

void RegisterEngineScriptImage()
{
    EngineScriptImage& image = GetEngineScriptImage();
    image.registered = true;
    managed::Registry::RegisterImage(image.definition);
}
