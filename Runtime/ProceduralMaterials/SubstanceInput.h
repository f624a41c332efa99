#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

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
    float scalar[4] = {0, 0, 0, 0};
    int32_t texture = 0; // instance id of a Texture2D
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    CoreString text;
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
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    uint32_t linkedIdentifier = 0;
    std::vector<CoreString> componentLabels;
    float minimum = std::numeric_limits<float>::lowest();
    float maximum = std::numeric_limits<float>::max();
    float step = 0;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kSubstanceInputPush;
    std::set<uint32_t> alteredTexturesUID;
};
