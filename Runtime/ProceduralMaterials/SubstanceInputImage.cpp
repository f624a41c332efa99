/*
 * Manages the image and buffer an input owns. Assignment frees what the target owned and then
 * copies only the texture id and description, so the target ends up owning nothing.
 */
#include "Runtime/ProceduralMaterials/SubstanceInputImage.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Image/Image.h"

#include <cstring>

SubstanceInputImage& SubstanceInputImage::operator=(const SubstanceInputImage& other)
{
    // Without this test, assigning an object to itself would free its own image and buffer.
    if (this != &other)
    {
        FreeOwned();
        CopyFrom(other);
    }
    return *this;
}

void SubstanceInputImage::CopyFrom(const SubstanceInputImage& other)
{
    textureInstanceID = other.textureInstanceID;
    std::memcpy(kitDescription, other.kitDescription, sizeof(kitDescription));
}

void SubstanceInputImage::FreeImage()
{
    if (image == nullptr)
        return;
    // The image lives in memory from the labelled allocator, so it is destroyed by hand and its
    // memory freed separately.
    image->~Image();
    RADIR_FREE(kMemSubstance, image);
    image = nullptr;
}

void SubstanceInputImage::FreeOwned()
{
    FreeImage();
    if (buffer != nullptr)
        RADIR_FREE(kMemSubstance, buffer);
    buffer = nullptr;
}
