/*
 * Builds a self-contained copy of an effect definition together with the unit description the kit
 * needs, and destroys both when the last reference goes. Create copies names, parameter tables and
 * description texts, then installs the adapters, so nothing but the callbacks still leads to the
 * definer. It returns an object with no references; the holder adds the first one, and each later
 * Release must match one AddReference.
 */
#include "Runtime/Audio/Effects/NativeEffectDefinition.h"

#include "Runtime/Audio/Effects/NativeEffectAdapters.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>
#include <new>

namespace
{
// Reads `size` bytes whatever the length of the name, so `from` must be an array at least that
// large. The last byte is overwritten: in an array of 16, a name keeps at most 15 characters.
void CopyName(char* to, const char* from, size_t size)
{
    std::memcpy(to, from, size);
    to[size - 1] = '\0';
}

// The caller owns the copy and frees it with the label Audio. Null stays null, so a parameter
// without a description keeps none.
char* CopyDescriptionText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // Counts the terminator: "gain" takes 5 bytes.
    const size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MallocLabeled(length, 1, kMemAudio, 0, __FILE__, __LINE__));
    std::memcpy(copy, text, length);
    return copy;
}
} // namespace

NativeEffectDefinition* NativeEffectDefinition::Create(const AudioEffectDefinition& source)
{
    void* memory = MallocLabeled(sizeof(NativeEffectDefinition), alignof(NativeEffectDefinition), kMemAudio, 0,
        __FILE__, __LINE__);
    NativeEffectDefinition* made = new (memory) NativeEffectDefinition();
    std::memset(&made->description, 0, sizeof(made->description));
    // This also copies the source's pointers. The parameter table is replaced below, once the
    // copies exist.
    made->definition = source;
    CopyName(made->description.name, source.name, sizeof(made->description.name));
    CopyName(made->definition.name, source.name, sizeof(made->definition.name));

    // A null table counts as no parameters, whatever number the source gives, so the loops here
    // and in Release never index a missing table.
    const uint32_t count = source.parameters != nullptr ? source.numParameters : 0;
    made->definition.numParameters = count;
    made->kitParameters = nullptr;
    made->parameters = nullptr;
    if (count != 0)
    {
        made->kitParameters = static_cast<AudioKit::DSPParameterDesc*>(MallocLabeled(
            count * sizeof(AudioKit::DSPParameterDesc), alignof(AudioKit::DSPParameterDesc), kMemAudio, 0, __FILE__,
            __LINE__));
        made->parameters = static_cast<AudioEffectParameterDefinition*>(MallocLabeled(
            count * sizeof(AudioEffectParameterDefinition), alignof(AudioEffectParameterDefinition), kMemAudio, 0,
            __FILE__, __LINE__));
        for (uint32_t i = 0; i < count; ++i)
        {
            const AudioEffectParameterDefinition& from = source.parameters[i];
            AudioEffectParameterDefinition& copy = made->parameters[i];
            copy = from;
            CopyName(copy.name, from.name, sizeof(copy.name));
            CopyName(copy.unit, from.unit, sizeof(copy.unit));
            copy.description = CopyDescriptionText(from.description);
            AudioKit::DSPParameterDesc& kit = made->kitParameters[i];
            kit.min = from.min;
            kit.max = from.max;
            kit.defaultValue = from.defaultValue;
            // Taken from the copies, which are already terminated, not from the source's arrays.
            std::memcpy(kit.name, copy.name, sizeof(kit.name));
            std::memcpy(kit.label, copy.unit, sizeof(kit.label));
            // The unit description keeps a text of its own.
            kit.description = CopyDescriptionText(from.description);
        }
    }
    made->definition.parameters = made->parameters;
    made->description.numParameters = static_cast<int>(count);
    made->description.parameterDescs = made->kitParameters;
    InstallNativeEffectAdapters(made->description);
    // No reference yet: a Release without an AddReference before it would step from 0 to -1 and
    // never destroy the object.
    made->references.store(0, std::memory_order_relaxed);
    return made;
}

void NativeEffectDefinition::Release()
{
    // fetch_sub returns the count before the step. With three holders the calls see 3, 2 and 1,
    // and only the one that sees 1 goes on to destroy.
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    const uint32_t count = definition.numParameters;
    // Each table owns a text of its own, so both are freed, and before the tables that hold the
    // pointers.
    for (uint32_t i = 0; i < count; ++i)
    {
        FreeLabeled(const_cast<char*>(parameters[i].description), kMemAudio);
        FreeLabeled(const_cast<char*>(kitParameters[i].description), kMemAudio);
    }
    FreeLabeled(parameters, kMemAudio);
    FreeLabeled(kitParameters, kMemAudio);
    this->~NativeEffectDefinition();
    FreeLabeled(this, kMemAudio);
}
