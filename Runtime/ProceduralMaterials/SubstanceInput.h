/*
 * Describes the inputs of a procedural material: their values, limits, enumeration items and the
 * numbers that tie them to the kit. Each struct writes and reads itself through one Transfer
 * template, so both directions share one field order. The kit type selects how many of the four
 * scalars count, and the identifiers are what linking uses to find an input again in the linked
 * data.
 */
#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

// Kit input types; the component count of each, 0 for those without one.
enum SubstanceInternalType : int32_t
{
    kSubstanceFloat1 = 0,
    kSubstanceFloat2 = 1,
    kSubstanceFloat3 = 2,
    kSubstanceFloat4 = 3,
    kSubstanceInteger1 = 4,
    kSubstanceImage = 5,
    // The numbers are not contiguous by kind, so neither the component count nor the integer test
    // can be computed from them; both functions list the cases. They are also stored with each
    // input, so renumbering would change the meaning of saved data.
    kSubstanceInteger2 = 8,
    kSubstanceInteger3 = 9,
    kSubstanceInteger4 = 10,
};
int GetSubstanceComponentCount(int32_t internalType);
bool IsSubstanceIntegerType(int32_t internalType);

enum SubstanceInputFlags : uint32_t
{
    kSubstanceInputNeverAnnounced = 0x1,
    kSubstanceInputChanged = 0x2,
    kSubstanceInputStoredChanged = 0x4,
    kSubstanceInputPush = 0x8,
    kSubstanceInputClamp = 0x10,
};

// Engine-side input types with a meaning of their own; the others are plain numbers.
inline constexpr int32_t kSubstanceInputEnumeration = 7;
inline constexpr int32_t kSubstanceInputTexture = 8;

struct SubstanceValue
{
    // Integer inputs are kept here as floats too, which is exact only up to 16777216 in magnitude;
    // 16777217 would become 16777216.
    float scalar[4] = {0, 0, 0, 0};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    CoreString text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
        transfer.Align();
    }
};

// One named input of a procedural material.
struct SubstanceInput
{
    CoreString name;
    CoreString label;
    CoreString group;
    CoreString visibleIf;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    // Position of the input in the kit handle; linking searches for it again and writes 0xFFFFFFFF
    // when the handle lacks the input.
    uint32_t internalIndex = 0;
    // The identifier inside the package before linking; a 0 in the first input makes linking look
    // up the identifiers of all inputs.
    uint32_t internalIdentifier = 0;
    // The identifier after linking. It is not transferred, because each link starts it from
    // internalIdentifier again.
    uint32_t linkedIdentifier = 0;
    dynamic_array<CoreString> componentLabels = dynamic_array<CoreString>(kMemSubstance);
    // The default limits span all finite floats; lowest() is needed since min() is the smallest
    // positive normal value.
    float minimum = std::numeric_limits<float>::lowest();
    float maximum = std::numeric_limits<float>::max();
    float step = 0;
    dynamic_array<SubstanceEnumItem> enumValues = dynamic_array<SubstanceEnumItem>(kMemSubstance);
    uint32_t flags = kSubstanceInputPush;
    // Identifiers of the outputs this input affects, in the form of the upper half of an output's
    // 64-bit UID.
    std::set<uint32_t> alteredTexturesUID;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(label, "label");
        transfer.Align();
        transfer.Transfer(group, "group");
        transfer.Align();
        transfer.Transfer(visibleIf, "visibleIf");
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(componentLabels, "componentLabels");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        // Stored in ascending order through an array; the transfer layer has no set.
        dynamic_array<uint32_t> altered(kMemTempAlloc);
        // Filled only when not reading, as a read supplies the array's content itself.
        if constexpr (!TransferFunction::kIsReading)
            altered.assign(alteredTexturesUID.begin(), alteredTexturesUID.end());
        transfer.Transfer(altered, "alteredTexturesUID");
        if constexpr (TransferFunction::kIsReading)
            alteredTexturesUID = std::set<uint32_t>(altered.begin(), altered.end());
        transfer.Transfer(enumValues, "enumValues");
        // Every stored value is pushed to the kit at the next generation.
        if constexpr (TransferFunction::kIsReading)
            flags = (flags & ~uint32_t(kSubstanceInputStoredChanged | kSubstanceInputPush)) | kSubstanceInputPush;
    }
};
