/*
 * Plays a movie file on the timeline. Open reads the file's index, splits its entries into picture
 * chunks and sound chunks, derives the picture rate, and opens a video decoder and an AC-3
 * decoder, each on its own byte source. Pictures are decoded under m_pictureMutex, either from a
 * key frame or onward from m_cursor, and are leased out with that lock still held. Sound is
 * decoded chunk by chunk onto m_carry under m_soundMutex and handed out one fixed-size block at a
 * time. CloseMovie takes both locks and drops everything Open built.
 */
#include "drovitong/timeline/video_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/object_message.h"
#include "media/acm_audio_codec.h"
#include "media/avi_examiner.h"
#include "media/pcm_block.h"
#include "platform/ac3_format.h"
#include "platform/message_box.h"

namespace {

// AC-3 bytes converted at once: their PCM fills the codec's output.
constexpr std::uint32_t kAc3Piece = CAcmAudioCodec::kDestinationBytes / 4;
// The silence the decoder hands out ahead of each stream it starts.
constexpr std::size_t kPrimingSamples = static_cast<std::size_t>(kAc3DecoderDelay) * kPcmChannels;

}  // namespace

// Example: 100 sound entries declared at 30 fps give atDeclared 750. Then 749 frames lie within
// the 1% slack (7.5) and return 30, while 700 frames return 700 / (100 × 0.2499) ≈ 28.01. A
// declared rate of 0 or less always takes the second formula.
double CVideoObject::PicturesPerSecond(std::size_t frames, std::size_t soundEntries, double declared) {
  // Pictures that span the sound at the declared rate are played at it, as
  // every player plays them: their sound then stays beside them.
  const double atDeclared = static_cast<double>(soundEntries) * 0.25 * declared;
  if (declared > 0 && std::abs(static_cast<double>(frames) - atDeclared) <= kDeclaredRateSlack * atDeclared) {
    return declared;
  }
  return static_cast<double>(frames) / (static_cast<double>(soundEntries) * kSecondsPerSoundEntry);
}

CVideoObject::CVideoObject(AviVideoDecoderMaker makeDecoder, AviByteSourceOpener openSource)
    : CTimelineObject(kTimelineMovie), m_makeDecoder(std::move(makeDecoder)), m_openSource(std::move(openSource)) {}

CVideoObject::~CVideoObject() { CVideoObject::Release(); }

// Any open movie is closed first, so a failed open leaves no movie but keeps the new source path.
bool CVideoObject::Open(const std::string& path) {
  CloseMovie();
  SetSourcePath(path);
  std::unique_ptr<IAviByteSource> videoSource = m_openSource ? m_openSource(path) : nullptr;
  COwnMovieIndex index;
  // An empty m_openSource also ends here, which is why the second call to it further down needs no
  // check.
  if (!videoSource || !index.Open(*videoSource)) {
    ShowObjectMessage(kLoadErrorFormat, path);
    return false;
  }
  std::vector<AviIndexEntry> video;
  std::vector<AviIndexEntry> sound;
  for (const AviIndexEntry& entry : index.Entries()) {
    if (entry.chunkId == kAviVideoChunkId) {
      video.push_back(entry);
    } else if (entry.chunkId == kAviAudioChunkId) {
      sound.push_back(entry);
    }
  }
  double framesPerSecond = 0;
  if (!sound.empty()) {
    framesPerSecond = PicturesPerSecond(video.size(), sound.size(), index.DeclaredFramesPerSecond());
  } else if (index.MicroSecPerFrame() > 0) {
    // No sound to measure the pictures by: the header's frame period.
    framesPerSecond = 1e6 / index.MicroSecPerFrame();
  }
  const BitmapInfoHeader raw = Rgb24Format(index.Width(), index.Height());

  // The decoders: AC-3 first, then the pictures'.
  bool decodersOpen = true;
  auto soundDecoder = std::make_unique<CAcmAudioCodec>();
  // Sound gets a second byte source for the same file, so reads under the sound lock never move
  // the read position that picture reads use under the picture lock.
  std::unique_ptr<IAviByteSource> soundSource = m_openSource(path);
  if (!soundSource || !soundDecoder->OpenDecoder()) {
    ShowMessageBox(kAudioDecoderError);
    soundDecoder.reset();
    soundSource.reset();
    decodersOpen = false;
  }
  std::unique_ptr<IAviVideoDecoder> decoder = m_makeDecoder ? m_makeDecoder() : nullptr;
  if (!decoder || !decoder->Open(raw)) {
    ShowMessageBox(kVideoDecoderError);
    decoder.reset();
    decodersOpen = false;
  }

  // std::scoped_lock takes both mutexes with deadlock avoidance, whatever order other code takes
  // either one in.
  std::scoped_lock lock(m_pictureMutex, m_soundMutex);
  m_index = std::move(index);
  m_videoEntries = std::move(video);
  m_soundEntries = std::move(sound);
  m_framesPerSecond = framesPerSecond;
  m_secondsPerFrame = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0;
  // A compressed picture larger than two raw ones is taken for damage.
  m_maxVideoChunk = std::max<std::uint32_t>(2 * DibImageBytes(raw), 1u << 20);
  SetLength(static_cast<std::int32_t>(m_soundEntries.size()));
  m_movieOpen = true;
  // Without a video decoder, no picture buffers are allocated and the video source is dropped, so
  // PictureFor returns an empty lease.
  if (decoder) {
    m_decoder = std::move(decoder);
    m_videoSource = std::move(videoSource);
    m_decodeBuffer.assign(static_cast<std::size_t>(DibImageBytes(raw)) * 2, 0);
    AllocatePicture(raw.width, raw.height);
  }
  // With the cursor at -1, sequential requests decode nothing until a decode from a key frame sets
  // it.
  m_cursor = -1;
  m_soundDecoder = std::move(soundDecoder);
  m_soundSource = std::move(soundSource);
  m_soundCursor = 0;
  StartSoundStream();
  return decodersOpen;
}

bool CVideoObject::HasPictures() const {
  std::lock_guard lock(m_pictureMutex);
  return m_decoder != nullptr;
}

bool CVideoObject::HasSound() const {
  std::lock_guard lock(m_soundMutex);
  return m_soundDecoder != nullptr;
}

std::uint32_t CVideoObject::FrameKey(int frame) const {
  if (frame < 0 || frame >= FrameCount()) return 0;
  return m_videoEntries[static_cast<std::size_t>(frame)].offset;
}

int CVideoObject::FrameOfKey(std::uint32_t key) const {
  const auto found = std::find_if(m_videoEntries.begin(), m_videoEntries.end(),
                                  [key](const AviIndexEntry& entry) { return entry.offset == key; });
  return found == m_videoEntries.end() ? -1 : static_cast<int>(found - m_videoEntries.begin());
}

int CVideoObject::DecodeCursor() {
  std::lock_guard lock(m_pictureMutex);
  return m_cursor;
}

int CVideoObject::SoundCursor() {
  std::lock_guard lock(m_soundMutex);
  return static_cast<int>(m_soundCursor);
}

CPictureLease CVideoObject::PictureFor(const CActionNode& node, EPictureRoad road) {
  // The volume is set before the lock, so even a call that returns an empty lease applies it.
  SetVolume(node.volume);
  std::unique_lock lock(m_pictureMutex);
  if (!m_decoder || m_picture.empty()) return {};
  const int frame = node.movieFrame;
  // A frame the movie does not have keeps the last picture.
  if (frame < 0 || frame >= FrameCount()) return LeaseDecodedPicture(std::move(lock));
  // Example on the sequential road with m_cursor 10: frame 12 decodes frames 10 to 12 and moves
  // the cursor to 13, while frame 5 decodes nothing and leases the last picture again.
  const bool fromKey = road == EPictureRoad::kFromKeyFrame || m_firstFrame.exchange(false);
  if (fromKey) {
    // Walks back to the nearest entry whose flags equal kAviIndexKeyFrame exactly, and stops at
    // frame 0 when none is found.
    int key = frame;
    while (key > 0 && m_videoEntries[static_cast<std::size_t>(key)].flags != kAviIndexKeyFrame) --key;
    DecodeFrames(key, frame);
  } else if (m_cursor >= 0 && frame >= m_cursor) {
    DecodeFrames(m_cursor, frame);
  }
  return LeaseDecodedPicture(std::move(lock));
}

bool CVideoObject::DecodesInFrameForm() const {
  // 24-bit DIB rows are padded to a multiple of 4 bytes. Width 320 gives 960 bytes with no
  // padding; width 322 gives 966, padded to 968, so only the first case leases m_decodeBuffer as
  // it lies.
  return DibStride(m_pictureHeader.width, 24) == static_cast<std::uint32_t>(m_pictureHeader.width) * 3;
}

// The lock moves into the lease, so no decode can overwrite the leased bytes until the lease is
// released.
CPictureLease CVideoObject::LeaseDecodedPicture(std::unique_lock<std::mutex> lock) {
  if (!DecodesInFrameForm()) return LeasePicture(std::move(lock));
  const std::size_t bytes = FrameFormBytes(m_pictureHeader.width, m_pictureHeader.height);
  return CPictureLease(std::move(lock), std::span<const std::uint8_t>(m_decodeBuffer.data(), bytes),
                       m_pictureHeader.width, m_pictureHeader.height);
}

void CVideoObject::DecodeFrames(int first, int last) {
  for (int i = first; i <= last; ++i) {
    const AviIndexEntry& entry = m_videoEntries[static_cast<std::size_t>(i)];
    // A chunk that disagrees with its entry is left out: the picture before it stays.
    if (!m_index.ReadChunk(*m_videoSource, entry, m_videoChunk, m_maxVideoChunk)) continue;
    // Chunks are stored at an even size, so a 1235-byte entry hands the decoder 1236 bytes.
    const std::size_t padded = static_cast<std::size_t>(entry.size) + (entry.size & 1u);
    m_decoder->DecodeInPlace(std::span<const std::uint8_t>(m_videoChunk.data(), padded), m_decodeBuffer, entry.flags,
                             {.chunkPadded = true, .pictureKept = true});
  }
  // Set to -1 after the last frame, so the sequential road stops decoding until a key-frame
  // request.
  m_cursor = last + 1 < FrameCount() ? last + 1 : -1;
  if (DecodesInFrameForm()) return;
  CopyDibRowsToFrameForm(m_decodeBuffer.data(), DibStride(m_pictureHeader.width, 24), m_pictureHeader.width,
                         m_pictureHeader.height, m_picture.data());
}

void CVideoObject::ClearCarry() {
  // The decoder state is reset too, since the next chunk it sees no longer follows the last one.
  if (m_soundDecoder) m_soundDecoder->ResetStream();
  StartSoundStream();
}

void CVideoObject::StartSoundStream() {
  m_carry.clear();
  // Allows one block per chunk from the cursor on; std::min keeps the subtraction from wrapping
  // when the cursor is past the end.
  m_samplesLeft = (m_soundEntries.size() - std::min(m_soundCursor, m_soundEntries.size())) * kPcmBlockSamples;
  m_priming = kPrimingSamples;
  m_drained = false;
}

void CVideoObject::AppendDecoded(const std::uint8_t* pcm, std::size_t bytes) {
  // Example: 3000 bytes with 500 priming samples left give 1500 samples. 500 are skipped, and the
  // other 1000 are copied from byte 1000 on.
  std::size_t samples = bytes / 2;
  const std::size_t skipped = std::min(samples, m_priming);
  m_priming -= skipped;
  samples -= skipped;
  if (samples == 0) return;
  const std::size_t at = m_carry.size();
  m_carry.resize(at + samples);
  std::memcpy(m_carry.data() + at, pcm + skipped * 2, samples * 2);
}

void CVideoObject::DrainSound() {
  m_drained = true;
  // Bytes that hold no frame push out the frame the decoder still holds.
  const std::vector<std::uint8_t> none(kAc3FrameBytes, 0);
  std::uint32_t converted = 0;
  m_decodedPcm.resize(CAcmAudioCodec::kDestinationBytes);
  if (m_soundDecoder->Convert(none.data(), m_decodedPcm.data(), kAc3FrameBytes, converted)) {
    AppendDecoded(m_decodedPcm.data(), converted);
  }
}

void CVideoObject::DecodeSoundChunk() {
  // The cursor advances before the read, so a failed chunk is skipped rather than retried.
  const AviIndexEntry& entry = m_soundEntries[m_soundCursor++];
  if (!m_index.ReadChunk(*m_soundSource, entry, m_soundChunk, CAviInspector::kAudioBufferBytes)) {
    // A block of silence stands in for the chunk. The decoder then restarts with its priming to
    // skip again.
    m_carry.insert(m_carry.end(), kPcmBlockSamples, 0);
    m_soundDecoder->ResetStream();
    m_priming = kPrimingSamples;
    return;
  }
  m_decodedPcm.resize(CAcmAudioCodec::kDestinationBytes);
  for (std::uint32_t done = 0; done < entry.size;) {
    const std::uint32_t piece = std::min(kAc3Piece, entry.size - done);
    std::uint32_t converted = 0;
    if (!m_soundDecoder->Convert(m_soundChunk.data() + done, m_decodedPcm.data(), piece, converted)) {
      // Silence as long as the piece would have sounded.
      converted = piece * 4;
      std::fill_n(m_decodedPcm.begin(), converted, std::uint8_t{0});
    }
    AppendDecoded(m_decodedPcm.data(), converted);
    done += piece;
  }
}

bool CVideoObject::NextSoundBlock(std::int16_t* block) {
  std::lock_guard lock(m_soundMutex);
  if (!m_soundDecoder) return false;
  while (m_carry.size() < kPcmBlockSamples && m_soundCursor < m_soundEntries.size()) DecodeSoundChunk();
  // The drain runs once per stream, when the chunks have run out and a block is still short;
  // StartSoundStream clears m_drained again.
  if (m_carry.size() < kPcmBlockSamples && !m_drained && !m_soundEntries.empty()) DrainSound();
  // A block a chunk: the silence that completes the last AC-3 frame is left out.
  if (m_carry.size() > m_samplesLeft) m_carry.resize(m_samplesLeft);
  if (m_carry.empty()) return false;
  // A short final carry goes out zero-padded to a full block, and m_samplesLeft drops by the
  // samples taken, not by the block size.
  const std::size_t taken = std::min<std::size_t>(m_carry.size(), kPcmBlockSamples);
  std::copy_n(m_carry.begin(), taken, block);
  std::fill(block + taken, block + kPcmBlockSamples, std::int16_t{0});
  m_carry.erase(m_carry.begin(), m_carry.begin() + static_cast<std::ptrdiff_t>(taken));
  m_samplesLeft -= taken;
  FinishSoundBlock(block);
  return true;
}

void CVideoObject::ResetSound() {
  std::lock_guard lock(m_soundMutex);
  m_soundCursor = 0;
  ClearCarry();
}

void CVideoObject::SeekSound(int time) {
  std::lock_guard lock(m_soundMutex);
  // Example: a time 1000 after Start() gives 1001.4, which rounds to chunk 1001. The clamp allows
  // the chunk count itself, which leaves no sound to play.
  const double entries = std::round((static_cast<double>(time) - Start()) * kSoundSeekFactor);
  m_soundCursor = static_cast<std::size_t>(std::clamp(entries, 0.0, static_cast<double>(m_soundEntries.size())));
  ClearCarry();
}

void CVideoObject::Release() {
  CTimelineObject::Release();
  CloseMovie();
}

void CVideoObject::CloseMovie() {
  std::scoped_lock lock(m_pictureMutex, m_soundMutex);
  m_decoder.reset();
  m_videoSource.reset();
  // Swapping with an empty vector frees the capacity, which clear would keep.
  std::vector<std::uint8_t>().swap(m_decodeBuffer);
  std::vector<std::uint8_t>().swap(m_videoChunk);
  m_cursor = -1;
  m_soundDecoder.reset();
  m_soundSource.reset();
  std::vector<std::uint8_t>().swap(m_soundChunk);
  std::vector<std::uint8_t>().swap(m_decodedPcm);
  std::vector<std::int16_t>().swap(m_carry);
  m_soundCursor = 0;
  std::vector<std::uint8_t>().swap(m_picture);
  m_pictureHeader = BitmapInfoHeader();
  m_videoEntries.clear();
  m_soundEntries.clear();
  m_movieOpen = false;
}

int CVideoObject::ReadRecord(std::FILE* file) {
  // Returns 1 once the record is read, even when reopening the movie fails.
  if (!CTimelineObject::ReadRecord(file)) return 0;
  Open(SourcePath());
  return 1;
}
