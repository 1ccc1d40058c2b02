#include "media/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "media/byte_io.h"
#include "media/dib_image.h"
#include "media/jpeg_data_stream.h"

// The library reports fatal errors through error_exit, which must not return:
// ours jumps back to the setjmp in the decode or encode call. Those calls keep
// no object with a destructor alive between setjmp and the library calls that
// may jump, and the library's own memory is freed by jpeg_destroy_*.

namespace {

constexpr const char* kDecodingError = "JPEG Decoding Error!";
constexpr const char* kEncodingError = "JPEG Encoding Error!";
// More scans than any real progressive file has: such a file only burns time.
constexpr int kMaxProgressiveScans = 500;

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX + 2];
};

[[noreturn]] void ExitOnError(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->text);
  std::strcat(error->text, "\n");
  std::longjmp(error->jump, 1);
}

// Warnings (a truncated file, a corrupt stretch) are not shown.
void KeepQuiet(j_common_ptr) {}

void LimitScans(j_common_ptr cinfo) {
  auto* decompressor = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompressor->progressive_mode && decompressor->input_scan_number > kMaxProgressiveScans) {
    ERREXIT(cinfo, JERR_NOT_COMPILED);
  }
}

jpeg_error_mgr* InstallErrorManager(JpegErrorManager& error) {
  jpeg_error_mgr* manager = jpeg_std_error(&error.pub);
  manager->error_exit = ExitOnError;
  manager->output_message = KeepQuiet;
  error.text[0] = '\0';
  return manager;
}

// One CMYK scan line to blue, green, red. Adobe files store the inks inverted.
void CmykToBgr(const JSAMPLE* cmyk, uint8_t* bgr, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    bgr[0] = static_cast<uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<uint8_t>((c * k + 127) / 255);
  }
}

enum class EJpegResult { kDone, kLibraryError, kTooLarge, kNoPicture };

// Decodes from the source already installed.
EJpegResult Decode(j_decompress_ptr cinfo, CDibImage& owner, int scaleDenominator) {
  jpeg_read_header(cinfo, TRUE);
  cinfo->dct_method = JDCT_FLOAT;
  cinfo->scale_num = 1;
  cinfo->scale_denom = static_cast<unsigned>(scaleDenominator);
  bool cmyk = false;
  switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo->out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_YCbCr:
    case JCS_RGB:
      cinfo->out_color_space = JCS_EXT_BGR;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo->out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
  }
  jpeg_calc_output_dimensions(cinfo);
  // A few bytes can announce a frame of gigabytes: refuse what the 24-bit
  // picture could not hold before anything is allocated for it.
  if (!FitsAs24BitPicture(cinfo->output_width, cinfo->output_height)) return EJpegResult::kTooLarge;
  const int bitCount = cinfo->out_color_space == JCS_GRAYSCALE ? 8 : 24;
  if (!owner.Create(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height),
                    bitCount)) {
    return EJpegResult::kNoPicture;
  }
  jpeg_start_decompress(cinfo);
  JSAMPARRAY work = nullptr;
  if (cmyk) {
    work = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                       cinfo->output_width * 4, 1);
  }
  uint8_t* bits = owner.Bits();
  const size_t stride = static_cast<size_t>(owner.Stride());
  const JDIMENSION height = cinfo->output_height;
  while (cinfo->output_scanline < height) {
    uint8_t* row = bits + (height - 1 - cinfo->output_scanline) * stride;
    if (cmyk) {
      jpeg_read_scanlines(cinfo, work, 1);
      CmykToBgr(work[0], row, cinfo->output_width, cinfo->saw_Adobe_marker);
    } else {
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(cinfo, rows, 1);
    }
  }
  jpeg_finish_decompress(cinfo);
  return EJpegResult::kDone;
}

// Runs the decoder over reader. Keeps no object with a destructor: a fatal
// library error jumps back here.
EJpegResult RunDecoder(IByteReader& reader, CDibImage& owner, int scaleDenominator) {
  jpeg_decompress_struct cinfo{};
  jpeg_progress_mgr progress{};
  JpegErrorManager error;
  cinfo.err = InstallErrorManager(error);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return EJpegResult::kLibraryError;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = LimitScans;
  cinfo.progress = &progress;
  SetCFileJpegSource(&cinfo, &reader);
  const EJpegResult result = Decode(&cinfo, owner, scaleDenominator);
  jpeg_destroy_decompress(&cinfo);
  return result;
}

void Encode(j_compress_ptr cinfo, const CDibImage& owner) {
  cinfo->image_width = static_cast<JDIMENSION>(owner.Width());
  cinfo->image_height = static_cast<JDIMENSION>(owner.Height());
  if (owner.BitCount() == 24) {
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
  } else {
    cinfo->input_components = 1;
    cinfo->in_color_space = JCS_GRAYSCALE;
  }
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, 100, TRUE);
  jpeg_start_compress(cinfo, TRUE);
  const uint8_t* bits = owner.Bits();
  const size_t stride = static_cast<size_t>(owner.Stride());
  const JDIMENSION height = cinfo->image_height;
  while (cinfo->next_scanline < height) {
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(bits + (height - 1 - cinfo->next_scanline) * stride)};
    jpeg_write_scanlines(cinfo, rows, 1);
  }
  jpeg_finish_compress(cinfo);
}

// Runs the encoder into writer; false on a fatal library error.
bool RunEncoder(IByteWriter& writer, const CDibImage& owner) {
  jpeg_compress_struct cinfo{};
  JpegErrorManager error;
  cinfo.err = InstallErrorManager(error);
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  SetCFileJpegDestination(&cinfo, &writer);
  Encode(&cinfo, owner);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

int CJpegCodec::Fail(const char* message) {
  m_owner.SetMessage(message);
  return 0;
}

int CJpegCodec::LoadFile(int scaleDenominator) {
  CFileByteReader reader;
  if (!reader.Open(m_owner.Path())) return 0;
  return Load(reader, scaleDenominator);
}

int CJpegCodec::Load(IByteReader& reader, int scaleDenominator) {
  switch (RunDecoder(reader, m_owner, scaleDenominator)) {
    case EJpegResult::kDone:
      return 1;
    case EJpegResult::kTooLarge:
      return Fail(kInsufficientMemory);
    case EJpegResult::kNoPicture:
      return 0;  // the picture holds its own message
    case EJpegResult::kLibraryError:
      break;
  }
  return Fail(kDecodingError);
}

int CJpegCodec::SaveFile() {
  CFileByteWriter writer;
  if (!writer.Create(m_owner.Path())) return 0;
  const int result = Save(writer);
  if (!writer.Close() || !result) {
    std::remove(m_owner.Path().c_str());
    return Fail(kEncodingError);
  }
  return 1;
}

int CJpegCodec::Save(IByteWriter& writer) {
  if (m_owner.IsEmpty() || !RunEncoder(writer, m_owner)) return Fail(kEncodingError);
  return 1;
}
