#pragma once

#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>

struct DeviceStateGLES;

// Texture uploads of the GL back end. Every texture format reaches GL: as it is, converted to a
// format GL takes (ConvertTexels), or decompressed in software when the GPU lacks a compressed
// format. The device's texture operations hand their pixels here once they have the GL name.
//
// `state` is the device's unit table: with it the texture is bound on unit 0 the way the device
// binds for drawing, so the table stays true; tools and tests without a device pass null.
// Main thread (the GL context's); nothing here is locked.

// The format a texture of `format` is uploaded as, given the device's capabilities.
int UploadTextureFormat(int format);

// Uploads every face (6 for the cube target 4, face f at data + f · faceStride) and mip level of
// a 2D (2), 3D (3) or cube (4) texture. Returns the bytes handed to GL in the upload format; 0,
// with an error and no GL call, when the format or sizes are invalid or dataSize is smaller than
// the faces and levels need.
size_t UploadTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES* state, GLuint texture, int targetIndex, int format,
    const uint8_t* data, size_t dataSize, size_t faceStride, int width, int height, int depth, int mipCount,
    bool sRGB);

// Uploads a width x height rectangle at (x, y) of one mip level of a 2D texture. False, with an
// error and no GL call, when the data is shorter than the rectangle.
bool UploadTextureSubImageGLES(GLInterfaceGLES& gl, DeviceStateGLES* state, GLuint texture, int format,
    const uint8_t* data, size_t dataSize, int level, int x, int y, int width, int height, bool sRGB);

// Converts sliceCount images of width x height between two uncompressed image formats.
void ConvertTexels(int sourceFormat, int destinationFormat, int width, int height, int sliceCount,
    const uint8_t* source, uint8_t* destination);

// A sparse texture as created: its tiles, and the first level of the mip tail, which stays
// committed as a whole.
struct SparseTextureEntryGLES
{
    int32_t textureID = 0;
    int width = 0;
    int height = 0;
    int tileWidth = 1;
    int tileHeight = 1;
    int firstMipTailLevel = 0;
    uint32_t formatRow = 0;
};

// Texture id to its sparse texture entry, process-wide. Main thread; no lock.
class SparseTextureTable
{
public:
    const SparseTextureEntryGLES* Find(int32_t textureID) const;
    void Set(const SparseTextureEntryGLES& entry) { m_Entries[entry.textureID] = entry; }
    void Erase(int32_t textureID) { m_Entries.erase(textureID); }
    size_t GetCount() const { return m_Entries.size(); }

private:
    std::map<int32_t, SparseTextureEntryGLES> m_Entries;
};
SparseTextureTable& GetSparseTextureTable();

// Makes `texture` (the GL name the device keeps for the id) a sparse 2D texture and enters it in
// the table. Tile size 1 x 1 and no entry when GL cannot make it.
SparseTextureInfo CreateSparseTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES* state, int32_t textureID,
    GLuint texture, int width, int height, uint32_t formatRow, int mipCount);
// Commits and fills (data given) or decommits (null data) one tile of a level above the mip tail;
// inside the tail only data is written. Nothing for an id without an entry. Data shorter than
// the tile of an uncompressed row is refused with an error.
void UploadSparseTileGLES(GLInterfaceGLES& gl, DeviceStateGLES* state, int32_t textureID, GLuint texture,
    int tileX, int tileY, int level, const uint8_t* data, size_t dataSize);
// Forgets the id's entry; the GL texture goes with the device's DeleteTexture.
void DeleteSparseTextureGLES(int32_t textureID);
