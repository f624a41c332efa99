/*
 * Merges pushed assemblies into one table of outputs and one list of inputs, then writes them out
 * again in the byte layout they were read from. PushAssembly reads through ParseOutputDescs and
 * renumbers identifiers that are already taken, while the calls that follow it mostly record
 * remaps, format overrides and constants. Link applies those records to copies of the
 * descriptions, so the collected state stays as it was and linking can be repeated.
 */
#include "Platform/ProceduralKit/SubstanceKitLinker.h"

#include <algorithm>
#include <cstring>

// Both lists are cleared first and filled only after every size check has passed, so a refused
// buffer leaves them empty. One output with two inputs takes 4 + 16 + 4 + 8 = 32 bytes: the body
// is 28, `rest` starts at 12, drops to 8 after the input count, and 8 / 4 matches the count of 2.
bool SubstanceKitLinker::ParseOutputDescs(
    const void* data, size_t size, std::vector<SubstanceKitOutputDesc>& descs, std::vector<uint32_t>* inputs)
{
    descs.clear();
    if (inputs != nullptr)
        inputs->clear();
    if (data == nullptr || size < kSubstanceKitHeaderSize)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t count = 0;
    std::memcpy(&count, bytes, sizeof(count));
    // Compared by division so that a hostile count cannot overflow the product.
    const size_t body = size - kSubstanceKitHeaderSize;
    // With a body of 32 bytes a count of 0x10000001 is refused because 32 / 16 = 2 is smaller,
    // whereas the product would wrap to 16 in 32 bits.
    if (body / sizeof(SubstanceKitOutputDesc) < count)
        return false;
    const size_t outputBytes = size_t(count) * sizeof(SubstanceKitOutputDesc);
    size_t rest = body - outputBytes;
    uint32_t inputCount = 0;
    // The input block is optional. Data may end right after the outputs, or carry an input count
    // of zero.
    if (rest != 0)
    {
        if (rest < sizeof(inputCount))
            return false;
        std::memcpy(&inputCount, bytes + kSubstanceKitHeaderSize + outputBytes, sizeof(inputCount));
        rest -= sizeof(inputCount);
        // The remainder test is needed beside the quotient: 7 bytes with a count of 1 would pass
        // on 7 / 4 = 1 alone.
        if (rest % sizeof(uint32_t) != 0 || rest / sizeof(uint32_t) != inputCount)
            return false;
    }
    descs.resize(count);
    if (count != 0)
        std::memcpy(descs.data(), bytes + kSubstanceKitHeaderSize, outputBytes);
    if (inputs != nullptr && inputCount != 0)
    {
        inputs->resize(inputCount);
        std::memcpy(inputs->data(), bytes + kSubstanceKitHeaderSize + outputBytes + sizeof(inputCount), rest);
    }
    return true;
}

// Skips numbers used by either outputs or inputs, because an assembly may bring identifiers from
// this range itself. The counter moves past the returned value, so it is not handed out twice even
// before the caller stores it.
uint32_t SubstanceKitLinker::TakeFreshUID()
{
    while (m_Outputs.contains(m_NextUID) || std::find(m_Inputs.begin(), m_Inputs.end(), m_NextUID) != m_Inputs.end())
        ++m_NextUID;
    return m_NextUID++;
}

uint32_t SubstanceKitLinker::PushAssembly(const void* data, size_t size)
{
    std::vector<SubstanceKitOutputDesc> descs;
    std::vector<uint32_t> inputs;
    if (!ParseOutputDescs(data, size, descs, &inputs))
        return kSubstanceKitBadAssembly;
    // Works on a copy, since the UID may change before storing. If output 7 is pushed twice, the
    // first keeps 7 and the second is normally stored as 0x40000000. The same happens to a UID
    // repeated within one assembly.
    for (SubstanceKitOutputDesc desc : descs)
    {
        if (m_Outputs.contains(desc.uid))
        {
            const uint32_t fresh = TakeFreshUID();
            if (m_Remap != nullptr)
                m_Remap(0, 0, desc.uid, fresh);
            desc.uid = fresh;
        }
        m_Outputs[desc.uid] = desc;
    }
    // Inputs are compared only with other inputs, so an input may share its number with an output
    // and keep it.
    for (uint32_t id : inputs)
    {
        if (std::find(m_Inputs.begin(), m_Inputs.end(), id) != m_Inputs.end())
        {
            const uint32_t fresh = TakeFreshUID();
            if (m_Remap != nullptr)
                m_Remap(1, 0, id, fresh);
            id = fresh;
        }
        m_Inputs.push_back(id);
    }
    ++m_PushCount;
    return kSubstanceKitOk;
}

// `shuffle` must point to at least 68 readable bytes, which are copied here. On an error `newUID`
// is left untouched. The format goes into the same map that SetOutputFormatOverride writes, so the
// later call wins.
uint32_t SubstanceKitLinker::OverrideOutputFormat(
    uint32_t uid, uint32_t& newUID, uint8_t pixelFormat, int32_t mipmaps, int32_t value, const void* shuffle)
{
    (void)mipmaps;
    (void)value;
    if (!m_Outputs.contains(uid) || shuffle == nullptr)
        return kSubstanceKitUnknownOutput;
    m_FormatOverrides[uid] = pixelFormat;
    const uint8_t* bytes = static_cast<const uint8_t*>(shuffle);
    m_Shuffles[uid].assign(bytes, bytes + 68);
    newUID = uid;
    return kSubstanceKitOk;
}

// The pointer refers to the linker's own copy, and another override of the same UID rewrites those
// bytes.
const uint8_t* SubstanceKitLinker::GetChannelShuffle(uint32_t uid) const
{
    const auto found = m_Shuffles.find(uid);
    return found == m_Shuffles.end() ? nullptr : found->second.data();
}

uint32_t SubstanceKitLinker::SelectOutputs(int32_t mode, uint32_t uid)
{
    // Clearing ignores `uid`. An empty selection makes Link take every output.
    if (mode == 2)
    {
        m_Selection.clear();
        return kSubstanceKitOk;
    }
    if (mode != 1 || !m_Outputs.contains(GetRemappedUID(uid)))
        return kSubstanceKitUnknownOutput;
    m_Selection.push_back(GetRemappedUID(uid));
    return kSubstanceKitOk;
}

uint32_t SubstanceKitLinker::SetConstantInput(uint32_t identifier, const int32_t values[4])
{
    (void)values;
    if (std::find(m_Inputs.begin(), m_Inputs.end(), identifier) == m_Inputs.end())
        return kSubstanceKitUnknownOutput;
    m_Constants.push_back(identifier);
    return kSubstanceKitOk;
}

void SubstanceKitLinker::SetUIDRemap(uint32_t from, uint32_t to)
{
    m_Remaps[from] = to;
}

// Follows a single step only: with 7 to 8 and 8 to 9 recorded, 7 gives 8.
uint32_t SubstanceKitLinker::GetRemappedUID(uint32_t uid) const
{
    const auto found = m_Remaps.find(uid);
    return found == m_Remaps.end() ? uid : found->second;
}

// The UID is not checked, so an override may be recorded before its output is pushed.
void SubstanceKitLinker::SetOutputFormatOverride(uint32_t uid, uint8_t pixelFormat)
{
    m_FormatOverrides[uid] = pixelFormat;
}

uint32_t SubstanceKitLinker::Link(std::vector<uint8_t>& linked) const
{
    if (m_Outputs.empty())
        return kSubstanceKitNothingToLink;
    std::vector<SubstanceKitOutputDesc> descs;
    descs.reserve(m_Outputs.size());
    for (const auto& [uid, source] : m_Outputs)
    {
        if (!m_Selection.empty() && std::find(m_Selection.begin(), m_Selection.end(), uid) == m_Selection.end())
            continue;
        SubstanceKitOutputDesc desc = source;
        // Overrides are keyed by the UID before remapping, so this lookup uses `uid` and not the
        // value written to `desc.uid`.
        const auto format = m_FormatOverrides.find(uid);
        if (format != m_FormatOverrides.end())
            desc.pixelFormat = format->second;
        desc.uid = GetRemappedUID(uid);
        descs.push_back(desc);
    }
    // Constants live in the linked data; they are no inputs of the handle.
    std::vector<uint32_t> inputs;
    // Push order is kept, and it becomes the index order of the renderer's GetInputIdentifier.
    // With 40 constant, inputs 40 and 41 link as 41 alone at index 0.
    for (uint32_t id : m_Inputs)
    {
        if (std::find(m_Constants.begin(), m_Constants.end(), id) == m_Constants.end())
            inputs.push_back(id);
    }
    linked = MakeSubstanceKitAssembly(descs, inputs);
    return kSubstanceKitOk;
}

// Writes the layout ParseOutputDescs reads. Without inputs the input count is left out as well, so
// n outputs take exactly 4 + 16n bytes.
std::vector<uint8_t> MakeSubstanceKitAssembly(
    const std::vector<SubstanceKitOutputDesc>& descs, const std::vector<uint32_t>& inputs)
{
    const size_t outputBytes = descs.size() * sizeof(SubstanceKitOutputDesc);
    const size_t inputBytes = inputs.empty() ? 0 : sizeof(uint32_t) * (1 + inputs.size());
    std::vector<uint8_t> bytes(kSubstanceKitHeaderSize + outputBytes + inputBytes);
    const uint32_t count = static_cast<uint32_t>(descs.size());
    std::memcpy(bytes.data(), &count, sizeof(count));
    if (!descs.empty())
        std::memcpy(bytes.data() + kSubstanceKitHeaderSize, descs.data(), outputBytes);
    if (!inputs.empty())
    {
        const uint32_t inputCount = static_cast<uint32_t>(inputs.size());
        std::memcpy(bytes.data() + kSubstanceKitHeaderSize + outputBytes, &inputCount, sizeof(inputCount));
        std::memcpy(bytes.data() + kSubstanceKitHeaderSize + outputBytes + sizeof(inputCount), inputs.data(),
            inputs.size() * sizeof(uint32_t));
    }
    return bytes;
}
