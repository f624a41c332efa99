#pragma once

#include <cstddef>
#include <cstdint>

// Decodes an LDR ASTC level (16-byte blocks in row-major order, blockWidth x blockHeight
// pixels each) into RGBA32 rows of destinationWidth · 4 bytes; writes the rows and columns the
// level and the destination share. Missing source bytes decode as zero blocks. False when
// the decoder cannot be set up or reports an error.
bool DecompressASTC(const uint8_t* blocks, size_t sourceBytes, int32_t width, int32_t height,
    int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination, int32_t blockWidth, int32_t blockHeight);

// Called on an internal error of the ASTC decoder.
void ReportASTCInternalError(const char* file, int line);
