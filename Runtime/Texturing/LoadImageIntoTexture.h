#pragma once

#include <cstddef>

class Texture2D;

// Fills a texture from PNG or JPEG bytes (the first byte picks the decoder), keeping its mip-map
// choice. Bytes no decoder takes leave the question-mark image in it and still answer true; false
// only when the texture cannot be made.
// This build has no block compressor, so compress keeps the decoded format.
bool LoadImageIntoTexture(Texture2D& texture, const void* bytes, size_t size, bool compress, bool markNonReadable);
// The same, then the mip rebuild and the upload.
bool LoadImageIntoTextureAndUpload(
    Texture2D& texture, const void* bytes, size_t size, bool compress, bool markNonReadable);
