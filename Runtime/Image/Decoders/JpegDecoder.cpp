/*
 * Decodes JPEG pictures through libjpeg with a source manager that refills one fixed buffer from
 * the decoder's reader. ReadHeader builds the state and leaves it open, Decode continues from it
 * and releases it, and the destructor releases whatever is left. Library errors end in a longjmp
 * back to the setjmp of the running method, which frees the state and marks the decoder failed.
 */
#include "Runtime/Image/Decoders/JpegDecoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

struct JpegDecoderState
{
    jpeg_decompress_struct record;
    jpeg_error_mgr errors;
    jmp_buf jump;
    jpeg_source_mgr source;
    ImageDecoder* decoder;
    bool atEnd; // the source ran dry: the buffer holds the end-of-image marker
    uint8_t buffer[65536 + 2]; // room for the end-of-image marker after a full refill
};

namespace
{
constexpr size_t kJpegFillBytes = 65536;

// The callbacks receive only the library record, so the owning state is found by stepping back by
// the record's offset; the record must stay embedded in JpegDecoderState.
JpegDecoderState* JpegStateOf(j_decompress_ptr record)
{
    return reinterpret_cast<JpegDecoderState*>(reinterpret_cast<uint8_t*>(record) - offsetof(JpegDecoderState, record));
}

void JpegErrorExit(j_common_ptr record)
{
    (*record->err->output_message)(record);
    // libjpeg does not allow an error exit to return, so control jumps to the setjmp armed last.
    longjmp(JpegStateOf(reinterpret_cast<j_decompress_ptr>(record))->jump, 1);
}

void JpegInitSource(j_decompress_ptr)
{
}

void JpegTermSource(j_decompress_ptr)
{
}

boolean JpegFillInputBuffer(j_decompress_ptr record)
{
    JpegDecoderState* state = JpegStateOf(record);
    // A short read counts as the end of the source, so a reader must deliver the full count while
    // it has more. 100 bytes left give 102 in the buffer; none left give just the marker.
    size_t delivered = state->decoder->ReadBytes(state->buffer, kJpegFillBytes);
    if (delivered < kJpegFillBytes)
    {
        // A file that ends early gets an end-of-image marker, so the decoder finishes cleanly.
        state->buffer[delivered++] = 0xFF;
        state->buffer[delivered++] = 0xD9;
        state->atEnd = true;
    }
    state->source.next_input_byte = state->buffer;
    state->source.bytes_in_buffer = delivered;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr record, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& source = *record->src;
    // With 1000 bytes buffered and full refills, a skip of 70000 leaves 69000, then 3464, which
    // lies inside the second refill and is stepped over there.
    size_t remaining = static_cast<size_t>(count);
    while (remaining > source.bytes_in_buffer)
    {
        remaining -= source.bytes_in_buffer;
        JpegFillInputBuffer(record);
        // Skipping past the end leaves the end-of-image marker to read, not an endless refill.
        if (JpegStateOf(record)->atEnd)
            return;
    }
    source.next_input_byte += remaining;
    source.bytes_in_buffer -= remaining;
}
J_COLOR_SPACE JpegOutputSpace(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatRGB24: return JCS_RGB;
    case kTexFormatRGBA32: return JCS_EXT_RGBA;
    case kTexFormatARGB32: return JCS_EXT_ARGB;
    case kTexFormatBGR24: return JCS_EXT_BGR;
    case kTexFormatBGRA32: return JCS_EXT_BGRA;
    default: return JCS_UNKNOWN;
    }
}
} // namespace

JpegDecoder::~JpegDecoder()
{
    DestroyState();
}

void JpegDecoder::DestroyState()
{
    if (m_State == nullptr)
        return;
    jpeg_destroy_decompress(&m_State->record);
    delete m_State;
    m_State = nullptr;
}

void JpegDecoder::ReadHeader()
{
    if (m_Failed)
        return;
    m_State = new JpegDecoderState;
    memset(static_cast<void*>(m_State), 0, sizeof(JpegDecoderState));
    JpegDecoderState* state = m_State;
    state->decoder = this;
    // Set before creation, because jpeg_CreateDecompress may already report an error through it.
    state->record.err = jpeg_std_error(&state->errors);
    state->errors.error_exit = &JpegErrorExit;
    if (setjmp(state->jump))
    {
        DestroyState();
        MarkFailed();
        return;
    }
    jpeg_CreateDecompress(&state->record, 62, sizeof(jpeg_decompress_struct));
    state->source.init_source = &JpegInitSource;
    state->source.fill_input_buffer = &JpegFillInputBuffer;
    state->source.skip_input_data = &JpegSkipInputData;
    state->source.resync_to_restart = &jpeg_resync_to_restart;
    state->source.term_source = &JpegTermSource;
    state->record.src = &state->source;
    JpegFillInputBuffer(&state->record);
    if (jpeg_read_header(&state->record, TRUE) != JPEG_HEADER_OK || state->record.image_height == 0 ||
        !AcceptSize(state->record.image_width, state->record.image_height))
    {
        DestroyState();
        MarkFailed();
        return;
    }
    m_Width = static_cast<int32_t>(state->record.image_width);
    m_Height = static_cast<int32_t>(state->record.image_height);
}

void JpegDecoder::Decode(uint8_t* pixels, int32_t rowBytes, bool flip, TextureFormat format)
{
    if (m_Failed || m_State == nullptr)
        return;
    const J_COLOR_SPACE space = JpegOutputSpace(format);
    const int32_t bytesPerPixel = space == JCS_RGB || space == JCS_EXT_BGR ? 3 : 4;
    if (space == JCS_UNKNOWN || pixels == nullptr || rowBytes < m_Width * bytesPerPixel)
    {
        DestroyState();
        MarkFailed();
        return;
    }
    JpegDecoderState* state = m_State;
    state->record.out_color_space = space;
    // Armed again, because the jump buffer filled by ReadHeader belongs to a call that has
    // returned.
    if (setjmp(state->jump))
    {
        DestroyState();
        MarkFailed();
        return;
    }
    // The caller sized the pixel buffer from the header, so the output size must still match it.
    if (!jpeg_start_decompress(&state->record) || state->record.output_width != static_cast<JDIMENSION>(m_Width) ||
        state->record.output_height != static_cast<JDIMENSION>(m_Height))
    {
        DestroyState();
        MarkFailed();
        return;
    }
    while (state->record.output_scanline < state->record.output_height)
    {
        const JDIMENSION r = state->record.output_scanline;
        // Flipped, scanline 0 of a 4-row picture goes to row 3.
        JSAMPROW row = pixels + size_t(flip ? m_Height - 1 - static_cast<int32_t>(r) : static_cast<int32_t>(r)) * rowBytes;
        jpeg_read_scanlines(&state->record, &row, 1);
    }
    jpeg_finish_decompress(&state->record);
    // One decode per header: a second call finds no state and returns without marking a failure.
    DestroyState();
}
