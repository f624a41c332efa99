#include "Runtime/Texturing/TextureIdRegistry.h"

TextureIdRegistry& GetTextureIdRegistry()
{
    // Never destroyed: textures freed during shut-down still erase their ids.
    static TextureIdRegistry* registry = new TextureIdRegistry();
    return *registry;
}
