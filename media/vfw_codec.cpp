/*
 * Wraps one codec session. Open checks that the compressed format and the codec can both be found,
 * then records the mode, the FOURCC and the formats. The compressor and the decompressor are
 * created on the first frame and dropped by EndSequence, DecompressEnd or Close. Close ends with
 * Reset, which puts every field back to the closed state so the object can be opened again. The
 * static calls build the compressor list from the installed video codecs, dropping repeated
 * descriptions.
 */
#include "media/vfw_codec.h"

#include <algorithm>

#include <QString>

CVfwCodec::CVfwCodec() { Reset(); }

CVfwCodec::~CVfwCodec() { Close(); }

// m_framePeriodUs is not touched here, so a period set by SetFramePeriod survives Close and
// applies to later sequences.
void CVfwCodec::Reset() {
  m_fourcc = 0;
  m_mode = kModeClosed;
  m_description.clear();
  m_info.reset();
  m_inputFormat = BitmapInfoHeader{};
  m_rawFormat = BitmapInfoHeader{};
  m_compressedFormat.reset();
  m_maxCompressedSize = 0;
  m_compressor.reset();
  m_decompressor.reset();
}

bool CVfwCodec::OpenCompressor(uint32_t fourcc, const BitmapInfoHeader& input, bool queryOnly) {
  const int mode = queryOnly ? kModeQuery : kModeCompress;
  // An open object is never reopened. The answer only says whether it already matches the request.
  if (IsOpen()) return m_mode == mode && m_fourcc == fourcc;
  if (!Open(fourcc, mode, input)) return false;
  m_inputFormat = input;
  // The bound for output buffers is computed once per open, from the input format.
  m_maxCompressedSize = MaxCompressedVideoSize(fourcc, input);
  return true;
}

bool CVfwCodec::OpenDecompressor(uint32_t fourcc, const BitmapInfoHeader& raw) {
  if (IsOpen()) return m_mode == kModeFastDecompress && m_fourcc == fourcc;
  if (!Open(fourcc, kModeFastDecompress, raw)) return false;
  m_rawFormat = raw;
  return true;
}

bool CVfwCodec::Open(uint32_t fourcc, int mode, const BitmapInfoHeader& pictures) {
  // The stream is the one the codec makes of such pictures; a decompressor
  // reads the same stream back.
  std::optional<BitmapInfoHeader> compressed = CompressedVideoFormat(fourcc, pictures);
  // Both lookups happen before any field changes, so a failed Open leaves the object closed.
  if (!compressed || !FindVideoCodec(fourcc)) return false;
  m_mode = mode;
  m_fourcc = fourcc;
  GetInfo();
  // GetInfo writes the codec's own handler into m_fourcc. Setting it again here makes FourCC()
  // report the FOURCC the caller asked for.
  m_fourcc = fourcc;
  m_compressedFormat = compressed;
  return true;
}

bool CVfwCodec::GetInfo() {
  if (!IsOpen()) return false;
  // Looks the codec up again by the current FOURCC. If that fails, the description and info stay
  // as they were.
  std::optional<VideoCodecInfo> info = FindVideoCodec(m_fourcc);
  if (!info) return false;
  m_info = info;
  m_description = NarrowText(info->description);
  m_fourcc = info->handler;
  return true;
}

bool CVfwCodec::StartSequence() {
  if (!IsOpen() || !m_compressedFormat) return false;
  // A running sequence is kept as it is. A new frame period therefore takes effect only after
  // EndSequence.
  if (m_compressor) return true;
  VideoSequenceSettings settings;
  settings.keyFrameInterval = kKeyFrameInterval;
  settings.framePeriodUs = m_framePeriodUs;
  settings.bitRate = 0;  // the codec's rate for the picture size and frame rate
  m_compressor = StartVideoCompressor(m_fourcc, m_inputFormat, settings);
  return m_compressor != nullptr;
}

void CVfwCodec::EndSequence() { m_compressor.reset(); }

bool CVfwCodec::CompressFrame(std::span<const uint8_t> frame, std::span<uint8_t> output, uint32_t& size,
                              uint32_t& keyFlag) {
  // The outputs are cleared first, so any failure reports zero bytes and no key frame.
  size = 0;
  keyFlag = 0;
  // Only the compress modes pass. An object opened with queryOnly fails here, as does a
  // decompressor.
  if (m_mode != kModeCompress && m_mode != kModeFastCompress) return false;
  if (!m_compressor && !StartSequence()) return false;
  bool key = false;
  const std::optional<uint32_t> bytes = m_compressor->Compress(frame, output, key);
  if (!bytes) return false;
  size = *bytes;
  keyFlag = key ? kKeyFrameFlag : 0;
  return true;
}

bool CVfwCodec::DecompressBegin() {
  if (!IsOpen() || !m_compressedFormat) return false;
  if (!m_decompressor) m_decompressor = StartVideoDecompressor(m_fourcc, *m_compressedFormat, m_rawFormat);
  return m_decompressor != nullptr;
}

void CVfwCodec::DecompressEnd() { m_decompressor.reset(); }

bool CVfwCodec::DecompressFrame(std::span<const uint8_t> chunk, std::span<uint8_t> output, uint32_t indexFlags,
                                VideoDecodeBuffers buffers) {
  if (m_mode != kModeDecompress && m_mode != kModeFastDecompress) return false;
  // The size check comes before the decompressor is begun, so a buffer that is too small fails
  // without starting one.
  if (output.size() < DibImageBytes(m_rawFormat)) return false;
  if (!m_decompressor && !DecompressBegin()) return false;
  // The stream format's sizeImage follows the length of each chunk passed to the decoder.
  m_compressedFormat->sizeImage = static_cast<uint32_t>(chunk.size());
  m_decompressor->Decompress(chunk, indexFlags != 0, output, buffers);
  return true;
}

void CVfwCodec::Close() {
  // The codec objects are released before Reset clears the mode and formats they were opened with.
  EndSequence();
  DecompressEnd();
  Reset();
}

std::string CVfwCodec::NarrowText(std::u16string_view text) {
  // Converts the UTF-16 text through QString into a UTF-8 std::string.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

int CVfwCodec::FindName(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

bool CVfwCodec::IsInstalled(uint32_t fourcc) {
  std::vector<std::string> names;
  std::vector<uint32_t> fourccs;
  std::vector<uint32_t> flags;
  EnumCompressors(names, fourccs, flags);
  // Searches the list after repeats are removed. A FOURCC whose description a later codec of
  // another FOURCC repeats is therefore not found.
  return std::find(fourccs.begin(), fourccs.end(), fourcc) != fourccs.end();
}

int CVfwCodec::EnumCompressors(std::vector<std::string>& names, std::vector<uint32_t>& fourccs,
                               std::vector<uint32_t>& flags) {
  return EnumCompressors(InstalledVideoCodecs(), names, fourccs, flags);
}

// Example: installed A "Codec", B "Other", C "Codec" yields [Other, Codec] with C's FOURCC and
// flags, and returns 2. The three vectors stay parallel because each erase and push touches all
// three.
int CVfwCodec::EnumCompressors(const std::vector<VideoCodecInfo>& installed, std::vector<std::string>& names,
                               std::vector<uint32_t>& fourccs, std::vector<uint32_t>& flags) {
  names.clear();
  fourccs.clear();
  flags.clear();
  for (const VideoCodecInfo& info : installed) {
    // Entries that are not video codecs are skipped entirely.
    if (info.type != kCodecTypeVideo) continue;
    std::string name = NarrowText(info.description);
    const int earlier = FindName(names, name);
    if (earlier >= 0) {
      names.erase(names.begin() + earlier);
      fourccs.erase(fourccs.begin() + earlier);
      flags.erase(flags.begin() + earlier);
    }
    names.push_back(std::move(name));
    fourccs.push_back(info.handler);
    // Only the quality bit of the codec's flags is kept.
    flags.push_back(info.flags & kVideoCodecQualityFlag);
  }
  return static_cast<int>(names.size());
}
