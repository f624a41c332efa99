#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/TextAsset.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>

// A shader asset: ShaderDef text kept as the asset's text, the GPU program data that goes with
// it (stored as one LZ4 block, held decompressed only until the programs are taken out) and the
// shaders the text names. Parsing into a runtime shader comes later.
class Shader : public TextAsset
{
    RADIR_OBJECT_CLASS(Shader, TextAsset, 48)

public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    // Program k of the sub-program data: a count N, N (offset, length) pairs, then the bytes.
    // False with a null pointer and length 0 when there is no data, the index is not below N, or
    // the table or the program does not lie inside the data.
    bool GetSubProgramData(int index, const uint8_t*& data, uint32_t& length) const;
    const dynamic_array<uint8_t>& GetSubProgramData() const { return m_SubProgramData; }
    // Takes the stored block: decompressed when both sizes are set and the block yields exactly
    // `decompressedSize` bytes, else no data.
    void SetCompressedSubProgramData(const uint8_t* compressed, size_t compressedLength, uint32_t decompressedSize);
    void FreeSubProgramData();

    dynamic_array<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    bool GetShaderIsBaked() const { return m_ShaderIsBaked; }
    void SetShaderIsBaked(bool baked) { m_ShaderIsBaked = baked; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

private:
    dynamic_array<uint8_t> m_SubProgramData = dynamic_array<uint8_t>(kMemShader);
    dynamic_array<PPtr<Shader>> m_Dependencies = dynamic_array<PPtr<Shader>>(kMemShader);
    bool m_ShaderIsBaked = false;
};

template<class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The program data is read but never written back: once parsed, the programs live in the
    // runtime shader, so a written shader is always a baked one without a blob.
    uint32_t decompressedSize = 0;
    dynamic_array<uint8_t> compressed(kMemTempAlloc);
    transfer.Transfer(decompressedSize, "decompressedSize");
    transfer.Transfer(compressed, "m_SubProgramBlob");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        SetCompressedSubProgramData(compressed.data(), compressed.size(), decompressedSize);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    if constexpr (TransferFunction::kIsWriting)
    {
        bool baked = true;
        transfer.Transfer(baked, "m_ShaderIsBaked");
    }
    else
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}
