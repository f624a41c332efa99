/*
 * Builds, on first use, the one descriptor of the open generic type that every RandomPicker<T>
 * instance descriptor names as its definition.
 */
#include "Game/Flow/RandomPicker.h"

namespace Game
{
const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<RandomPickerDefinition>)
{
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<RandomPickerDefinition, managed::Object>(
            kGameNamespace, "RandomPicker`1", 1);
    return descriptor;
}
} // namespace Game
