/*
 * Moves a 2D texture's fields and pixels through one template, for readers and writers alike. Size
 * and format fields travel in locals, so a read can hand them to AcceptStoredData together with
 * the byte count before any pixel arrives. The bytes then go straight into the accepted buffer,
 * and m_StreamData comes last, with AcceptStreamedData after it. The order of the calls is the
 * stored layout, so moving one changes the format.
 */
#pragma once

#include "Runtime/Player/QualitySetting.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <type_traits>

// The stored layout of 2D textures (version 2; version 1 had "m_MipMap" for the mip count).
template<class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // Runs before m_TexData is looked at, because a read later writes through the pixel pointer
    // taken from it.
    MakeTextureDataUnique();

    int32_t width = m_TexData != nullptr ? m_TexData->GetWidth() : 0;
    int32_t height = m_TexData != nullptr ? m_TexData->GetHeight() : 0;
    int32_t imageSize = m_TexData != nullptr ? m_TexData->GetImageSize() : 0;
    int32_t format = m_TexData != nullptr ? m_TexData->GetFormat() : 0;
    int32_t mipCount = m_TexData != nullptr ? m_TexData->GetMipCount() : 1;
    int32_t imageCount = m_TexData != nullptr ? m_TexData->GetImageCount() : 0;
    transfer.Transfer(width, "m_Width", 16);
    transfer.Transfer(height, "m_Height", 16);
    transfer.Transfer(imageSize, "m_CompleteImageSize", 16);
    transfer.Transfer(format, "m_TextureFormat", 1);
    transfer.Transfer(mipCount, "m_MipCount", 16);
    transfer.Transfer(m_IsReadable, "m_IsReadable", 0);
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", 16);
    transfer.Transfer(m_Dimension, "m_TextureDimension", 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    transfer.Transfer(m_UsageMode, "m_LightmapFormat", 0);
    transfer.Transfer(m_ColorSpace, "m_ColorSpace", 0);

    // On a write this is the whole payload: 6 images of 1000 bytes give 6000. A read takes the
    // stored size below instead.
    int32_t storedBytes = m_TexData != nullptr ? imageSize * imageCount : 0;
    if constexpr (TransferFunction::kIsReading)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
        {
            // The old flag becomes a level count using the sizes and format read above; if the
            // field is absent, mipCount keeps its value.
            bool mipMap = false;
            if (transfer.IsStoredVersionAtMost(1) && ReadStoredFieldIfPresent(transfer, mipMap, "m_MipMap"))
                mipCount = mipMap && IsValidTextureFormat(format)
                    ? CalculateMipCount(
                          GetGLTextureSize(width, true, format), GetGLTextureSize(height, true, format), 1)
                    : 1;
        }
        transfer.TransferTypelessSize(storedBytes, "image data", 1);
        // With 0 stored bytes, an unreadable texture asks for a buffer only when this flag bit is
        // set.
        const bool allocate = storedBytes > 0 || m_IsReadable || (transfer.GetFlags() & 0x1000000) != 0;
        const bool accepted
            = AcceptStoredData(width, height, format, imageSize, mipCount, imageCount, storedBytes, allocate);
        // Fetched after AcceptStoredData, not before. Rejected or empty data gives nullptr, yet
        // the stored count is still passed on.
        uint8_t* destination = accepted && m_TexData != nullptr && storedBytes > 0 ? m_TexData->GetPixels() : nullptr;
        transfer.TransferTypelessBytes(storedBytes, destination);
        constexpr bool kSwapped = std::is_same_v<TransferFunction, SwappedStreamReadTransfer>;
        // Only bytes that were placed in the buffer are swapped, whether the reader type or the
        // flag asks for it.
        if (destination != nullptr && (kSwapped || (transfer.GetFlags() & kTransferSwapEndian) != 0))
            SwapTextureDataBytes();
    }
    else
    {
        transfer.TransferTypelessSize(storedBytes, "image data", 1);
        transfer.TransferTypelessBytes(storedBytes, m_TexData != nullptr ? m_TexData->GetPixels() : nullptr);
    }
    transfer.Transfer(m_StreamData, "m_StreamData", 0);
    if constexpr (TransferFunction::kIsReading)
        AcceptStreamedData(imageSize, imageCount);
}
