/*
 * Connects libjpeg to the program's byte readers and writers by installing a source and a
 * destination manager, each of which starts with the library's own manager struct so the callbacks
 * can cast cinfo->src or cinfo->dest back to the full record. The source holds a reader and one
 * block-sized buffer taken from the permanent pool, and refills it one block at a time. The
 * destination takes its buffer from the image pool when compression starts, writes each full block
 * and, at the end, writes the remainder and flushes. SetCFileJpegSource or SetCFileJpegDestination
 * must run before the library first reads or writes.
 */
#include "media/jpeg_data_stream.h"

#include <jerror.h>

#include "media/byte_io.h"

namespace {

// pub must stay the first member, because every callback reinterprets cinfo->src as this record.
struct ReaderSource {
  jpeg_source_mgr pub;
  IByteReader* reader;
  JOCTET* buffer;
  // TRUE until a refill has delivered bytes, so running dry can be told apart: an empty stream
  // versus one that ends early.
  boolean startOfFile;
};

struct WriterDestination {
  jpeg_destination_mgr pub;
  IByteWriter* writer;
  JOCTET* buffer;
};

void InitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<ReaderSource*>(cinfo->src)->startOfFile = TRUE;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<ReaderSource*>(cinfo->src);
  size_t count = source->reader->Read(source->buffer, kJpegStreamBlock);
  if (count == 0) {
    // ERREXIT does not return; it ends in the error manager's error_exit.
    if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // Supplies a two-byte end-of-image marker, so the library finishes the image with what it has
    // instead of waiting for data. The function always returns TRUE, so the library never
    // suspends.
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = count;
  source->startOfFile = FALSE;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = cinfo->src;
  size_t left = static_cast<size_t>(count);
  // Example with 100 bytes buffered and a skip of 10000: drop 100 and refill (9900 left), then
  // 5804 left, then 1708 left, which fits, so 2388 stay buffered. At end of data each refill
  // yields the two marker bytes, so the loop still makes progress.
  while (left > source->bytes_in_buffer) {
    left -= source->bytes_in_buffer;
    FillInputBuffer(cinfo);
  }
  source->next_input_byte += left;
  source->bytes_in_buffer -= left;
}

void TermSource(j_decompress_ptr) {}

void InitDestination(j_compress_ptr cinfo) {
  auto* destination = reinterpret_cast<WriterDestination*>(cinfo->dest);
  // This buffer comes from the image pool and is released with the image's memory. It stays null
  // from setup until this call.
  destination->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegStreamBlock));
  destination->pub.next_output_byte = destination->buffer;
  destination->pub.free_in_buffer = kJpegStreamBlock;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  auto* destination = reinterpret_cast<WriterDestination*>(cinfo->dest);
  if (!destination->writer->Write(destination->buffer, kJpegStreamBlock)) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
  destination->pub.next_output_byte = destination->buffer;
  destination->pub.free_in_buffer = kJpegStreamBlock;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* destination = reinterpret_cast<WriterDestination*>(cinfo->dest);
  // Bytes written since the last full block; zero when the output ended exactly on a block
  // boundary.
  const size_t used = kJpegStreamBlock - destination->pub.free_in_buffer;
  if (used > 0 && !destination->writer->Write(destination->buffer, used)) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
  // Flushing here lets a late write failure still reach the library as a file-write error.
  if (!destination->writer->Flush()) ERREXIT(cinfo, JERR_FILE_WRITE);
}

}  // namespace

void SetCFileJpegSource(j_decompress_ptr cinfo, IByteReader* reader) {
  // A source installed earlier by this function is recognised by its init_source and reused. Its
  // permanent-pool memory lives until the decompressor is destroyed, so a second call allocates
  // nothing.
  if (cinfo->src == nullptr || cinfo->src->init_source != InitSource) {
    auto* common = reinterpret_cast<j_common_ptr>(cinfo);
    auto* source = static_cast<ReaderSource*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(ReaderSource)));
    source->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, kJpegStreamBlock));
    cinfo->src = &source->pub;
  }
  auto* source = reinterpret_cast<ReaderSource*>(cinfo->src);
  source->pub.init_source = InitSource;
  source->pub.fill_input_buffer = FillInputBuffer;
  source->pub.skip_input_data = SkipInputData;
  source->pub.resync_to_restart = jpeg_resync_to_restart;
  source->pub.term_source = TermSource;
  source->pub.bytes_in_buffer = 0;
  source->pub.next_input_byte = nullptr;
  source->reader = reader;
  source->startOfFile = TRUE;
}

void SetCFileJpegDestination(j_compress_ptr cinfo, IByteWriter* writer) {
  // The same reuse test as for the source, done on the destination's init_destination.
  if (cinfo->dest == nullptr || cinfo->dest->init_destination != InitDestination) {
    cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(WriterDestination)));
  }
  auto* destination = reinterpret_cast<WriterDestination*>(cinfo->dest);
  destination->pub.init_destination = InitDestination;
  destination->pub.empty_output_buffer = EmptyOutputBuffer;
  destination->pub.term_destination = TermDestination;
  destination->writer = writer;
  destination->buffer = nullptr;
}
