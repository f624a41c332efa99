#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

class ShaderPropertySheet;
class Texture;

// A texture slot of the saved form.
struct RadirTexEnv
{
    Vector2f m_Scale {1.0f, 1.0f};
    Vector2f m_Offset {0.0f, 0.0f};
    PPtr<Texture> m_Texture;

    static const char* GetTypeString() { return "RadirTexEnv"; }
    // Stored texture first, unlike the members.
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        Vector2fTransferProxy scale {m_Scale};
        transfer.Transfer(scale, "m_Scale");
        Vector2fTransferProxy offset {m_Offset};
        transfer.Transfer(offset, "m_Offset");
    }
};

// The saved form of a material's properties: what is read from and written to the player data
// and survives a change of shader. Keyed by property-name id; written in name-text order so
// that the stored bytes do not depend on the order in which names were registered.
class RadirPropertySheet
{
public:
    static constexpr int kVersion = 2;

    using TexEnvMap = std::map<int32_t, RadirTexEnv>;
    using FloatMap = std::map<int32_t, float>;
    using ColorMap = std::map<int32_t, ColorRGBAf>;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;

    static const char* GetTypeString() { return "RadirPropertySheet"; }

    // A map's entries in ascending byte order of their name texts.
    template<class Map> static std::vector<std::pair<std::string_view, typename Map::mapped_type>> GetSortedEntries(
        const Map& map);

    // Gains every float, colour and texture slot of the runtime sheet that the saved form lacks
    // (texture scale and offset from the "_ST" companion); existing entries stay as they are.
    // True when anything was added.
    bool AddMissingFromSheet(const ShaderPropertySheet& sheet);
    // Gains every entry of the other saved form that this one lacks.
    void AddMissingFrom(const RadirPropertySheet& other);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A property name as stored: its text, not its id, which is only valid in one run.
struct SavedPropertyName
{
    CoreString name;

    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
    }
    friend bool operator<(const SavedPropertyName& a, const SavedPropertyName& b)
    {
        return std::string_view(a.name.c_str(), a.name.size()) < std::string_view(b.name.c_str(), b.name.size());
    }
};

// Colours are stored as four named floats.
struct SavedColor
{
    ColorRGBAf value;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.r, "r");
        transfer.Transfer(value.g, "g");
        transfer.Transfer(value.b, "b");
        transfer.Transfer(value.a, "a");
    }
};

namespace RadirPropertySheetDetail
{
const char* NameOf(int32_t id);
// Interns a stored name; an empty text (the field was absent) gives no id.
int32_t IdOf(const CoreString& name);

inline float ToStored(float value) { return value; }
inline const RadirTexEnv& ToStored(const RadirTexEnv& value) { return value; }
inline SavedColor ToStored(const ColorRGBAf& value) { return SavedColor {value}; }
inline float FromStored(float value) { return value; }
inline const RadirTexEnv& FromStored(const RadirTexEnv& value) { return value; }
inline const ColorRGBAf& FromStored(const SavedColor& value) { return value.value; }

// Moves an id-keyed map through its stored, name-keyed form. Reading starts from the current
// entries, so that a map the stored data lacks is left untouched; a name stored twice keeps its
// first value. Remapping writes the references back the same way.
template<class Stored, class TransferFunction, class Value>
void TransferSavedMap(TransferFunction& transfer, std::map<int32_t, Value>& map, const char* name)
{
    std::map<SavedPropertyName, Stored> stored;
    for (const auto& [id, value] : map)
        stored.emplace(SavedPropertyName {CoreString(NameOf(id))}, ToStored(value));
    transfer.Transfer(stored, name);
    if constexpr (!TransferFunction::kIsWriting)
    {
        map.clear();
        for (const auto& [key, value] : stored)
            map.emplace(IdOf(key.name), FromStored(value));
    }
}
} // namespace RadirPropertySheetDetail

template<class Map>
std::vector<std::pair<std::string_view, typename Map::mapped_type>> RadirPropertySheet::GetSortedEntries(const Map& map)
{
    std::vector<std::pair<std::string_view, typename Map::mapped_type>> entries;
    entries.reserve(map.size());
    for (const auto& [id, value] : map)
        entries.emplace_back(RadirPropertySheetDetail::NameOf(id), value);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

template<class TransferFunction> void RadirPropertySheet::Transfer(TransferFunction& transfer)
{
    RadirPropertySheetDetail::TransferSavedMap<RadirTexEnv>(transfer, m_TexEnvs, "m_TexEnvs");
    RadirPropertySheetDetail::TransferSavedMap<float>(transfer, m_Floats, "m_Floats");
    RadirPropertySheetDetail::TransferSavedMap<SavedColor>(transfer, m_Colors, "m_Colors");
}
