#pragma once
// The JPEG library's data source and destination over our byte readers and
// writers: compressed bytes move in 4096-byte blocks.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

class IByteReader;
class IByteWriter;

inline constexpr size_t kJpegStreamBlock = 4096;

// Installs a source reading from reader (a second call on the same
// decompressor reuses it). An empty stream raises the library's input-empty
// error; a stream that ends early is finished with an end-of-image marker after
// the library's premature-end warning, so a truncated file decodes as far as
// it goes.
void SetCFileJpegSource(j_decompress_ptr decompressor, IByteReader* reader);

// Installs a destination writing to writer in whole 4096-byte blocks, then
// the rest at the end (a second call on the same compressor reuses it). A
// write error raises the library's file-write error.
void SetCFileJpegDestination(j_compress_ptr compressor, IByteWriter* writer);
