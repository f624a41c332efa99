#pragma once

#include <cstdint>

class Image;

// The pixels of one image input as the kit takes them: the texture they come from, the kit's
// image description and what owns the bytes it points at.
struct SubstanceInputImage
{
    int32_t textureInstanceID = 0;
    uint8_t kitDescription[32] = {};
    Image* image = nullptr; // owned; freed with label "Substance"
    void* buffer = nullptr; // owned; label "Substance"

    SubstanceInputImage() = default;
    SubstanceInputImage(const SubstanceInputImage& other) { CopyFrom(other); }
    SubstanceInputImage& operator=(const SubstanceInputImage& other);
    ~SubstanceInputImage() { FreeOwned(); }

    void FreeImage();
    void FreeOwned();

private:
    // Only the texture and the description travel; the owned image and buffer stay behind.
    void CopyFrom(const SubstanceInputImage& other);
};
