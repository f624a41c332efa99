#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Serialization/Transfer/StreamingInfo.h"
#include "Runtime/Texturing/Texture.h"

#include <cstdint>

struct AsyncUploadRequest;

// Upload flags a texture hands the device.
inline constexpr uint32_t kUploadFlagsUpdate = 1;
inline constexpr uint32_t kUploadFlagsNew = 3;
inline constexpr uint32_t kUploadFlagCreation8 = 4;
inline constexpr uint32_t kUploadFlagReadable = 16;

// The ordinary sampled image: one image or several of one size, each with an optional mip chain,
// kept on the CPU in shared data while readable and on the device under its id (and a second,
// unscaled id when the device cannot take its size).
class Texture2D : public Texture
{
    RADIR_OBJECT_CLASS(Texture2D, Texture, 28)

public:
    enum CreationFlags
    {
        kMipMapFlag = 1,
        kUploadFlag4 = 8,
        kNoFillFlag = 0x10,
        kKeepDeviceTexturesFlag = 0x20,
        kNativeTextureFlag = 0x40,
    };

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void OnAfterLoadThreaded() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetMemoryFootprint() const override { return 192; }

    int GetDimension() const override { return m_Dimension; }
    int32_t GetUnscaledTextureID() const override { return m_UnscaledUploaded ? m_UnscaledTextureID : m_TextureID; }
    int GetDataWidth() const override { return m_DataWidth; }
    int GetDataHeight() const override { return m_DataHeight; }
    bool IsNPOTSizeSupported() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(ImageReference& destination, int blitMode) const override;

    virtual void UploadTexture(bool forceFull);
    // Mip count -1 lets the mip-map flag decide.
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount, int mipCount,
        void* nativeTexture);

    // Pixel access on the CPU data; image is the face of a cubemap, 0 for a 2D texture.
    bool CheckReadable() const;
    void SetPixel(int image, int x, int y, const ColorRGBAf& color);
    ColorRGBAf GetPixelBilinear(int image, float u, float v) const;
    bool GetPixels(int x, int y, int width, int height, int level, ColorRGBAf* destination, int image) const;
    bool GetPixels32(int level, ColorRGBA32* destination, int count) const;
    void SetPixels32(int level, const ColorRGBA32* source, int count);
    // Copies a rectangle of the current render target into level 0; the device texture changes
    // at the next Apply.
    void ReadPixels(int image, int sourceX, int sourceY, int width, int height, int destinationX, int destinationY,
        bool flip, bool rebuildMipMaps);
    bool GetWritableImageReference(int image, int level, ImageReference& view);

    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    virtual void RebuildMipMap();

    TextureFormat GetTextureFormat() const;
    int GetImageCount() const;
    SharedTextureData* GetTextureData() const { return m_TexData; }
    // Copy-on-write: the data is this texture's alone afterwards.
    void MakeTextureDataUnique();
    void DeleteDeviceTextures();
    void ReleaseData();
    bool IsUploaded() const { return m_Uploaded; }
    // The CPU data was dropped on request: reloads leave the device texture alone.
    void MarkDataDiscarded() { m_DataDiscarded = true; }
    bool IsPowerOfTwoSize() const { return m_PowerOfTwo; }
    // The format stored with the texture (-1: unset), whatever its image data holds.
    TextureFormat GetStoredFormat() const { return m_StoredFormat; }
    // Streamed pixels ("m_StreamData" names another file's region): fills an upload request and
    // submits it to the device's queue, or hands back the request still running. False when the
    // texture streams nothing or there is no device. Any thread (the loading thread first).
    bool StartAsyncUpload(AsyncUploadRequest*& request, uint32_t& counter);
    // The request's sizes and, off the direct path, the two converted copies it must build.
    virtual void FillAsyncUploadDescription(AsyncUploadRequest& request);
    bool IsStreamed() const { return m_StreamImageSize > 0; }

    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    StreamingInfo m_StreamData;

protected:
    void Init(int width, int height, TextureFormat format, int imageSize, int flags, int imageCount, int mipCount);
    void UpdatePOTState();
    void ReleaseTextureData();
    // Takes stored fields after checking them as creation does; false loads the texture empty.
    bool AcceptStoredData(int width, int height, TextureFormat format, int imageSize, int mipCount, int imageCount,
        int storedBytes, bool allocate);
    // Byte order of stored pixels of the 16- and 32-bit formats.
    void SwapTextureDataBytes();
    // The main and unscaled data to upload: the texture's own data unless the device needs a
    // power-of-two copy. Each result holds one reference.
    void PrepareUploadData(SharedTextureData*& main, SharedTextureData*& unscaled);
    SharedTextureData* CreateUploadData(TextureFormat format) const;
    bool IsDirectUpload() const;
    // Checks the stored stream region against the stored sizes (a corrupt one loads empty).
    void AcceptStreamedData(int imageSize, int imageCount);
    // Main thread: the streamed upload finished, the ids known to the registry.
    void FinishAsyncUpload();

    int32_t m_Dimension = 0;
    int32_t m_DataWidth = 0;
    int32_t m_DataHeight = 0;
    TextureFormat m_StoredFormat = -1;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    int32_t m_CreationFlags = 0;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_DataDiscarded = false;
    int32_t m_UnscaledTextureID = 0;
    int32_t m_StreamImageSize = 0;
    int32_t m_StreamImageCount = 0;
    // The running streamed upload; written on the loading thread before the main thread's
    // after-load reads it (the loader hands objects over through its queues).
    AsyncUploadRequest* m_AsyncRequest = nullptr;
    uint32_t m_AsyncCounter = 0;
};

// The device texture's side for a data side: block-rounded, and a power of two where the device
// cannot take other sizes.
int32_t GetGLTextureSize(int32_t size, bool hasMipMap, TextureFormat format);
