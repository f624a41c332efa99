#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

class Texture;

// Texture id to the texture object, so the device can find the texture behind an id. Ids enter
// at upload and leave at clean-up; an id already present keeps its texture. Main thread; no lock.
class TextureIdRegistry
{
public:
    void Insert(int32_t textureID, Texture* texture) { m_Textures.emplace(uint32_t(textureID), texture); }
    void Erase(int32_t textureID) { m_Textures.erase(uint32_t(textureID)); }
    Texture* Find(int32_t textureID) const
    {
        auto found = m_Textures.find(uint32_t(textureID));
        return found != m_Textures.end() ? found->second : nullptr;
    }
    size_t GetCount() const { return m_Textures.size(); }

private:
    std::map<uint32_t, Texture*> m_Textures;
};

TextureIdRegistry& GetTextureIdRegistry();
