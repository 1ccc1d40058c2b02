#pragma once
// CVideoObject: a movie made by the suite on the timeline (kind 1). It opens
// the movie through the own-movie check and its index only (a movie without
// a key frame opens too), decodes pictures through IAviVideoDecoder (XviD)
// into the frame form, and sound through CAcmAudioCodec into 250 ms blocks.
//
// Pictures: from the key frame at or before the asked frame (the first
// frame when there is none before it), or sequentially from the frame after
// the last one decoded, which repeats the last picture when the asked frame
// lies before that. Sound: the sound chunks in index order, cut into blocks
// of exactly 48000 bytes, a decoded surplus carried to the next block and
// the end filled with silence; at most a block a chunk (so the silence that
// completes a stream's last AC-3 frame is left out). The decoder's priming
// silence is left out and its last frame pushed out at the end, so the
// object sounds exactly where the movie's sound lies beside its pictures, to
// the last sample.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drovitong/timeline/own_movie_index.h"
#include "drovitong/timeline/timeline_object.h"
#include "media/avi_byte_source.h"
#include "media/avi_video_decoder.h"

class CAcmAudioCodec;

class CVideoObject : public CTimelineObject {
 public:
  static constexpr const char* kLoadErrorFormat = "%s 파일을 로드하는데 에러가 발생 했습니다.";
  static constexpr const char* kAudioDecoderError = "Audio 디코딩 에러 ";
  static constexpr const char* kVideoDecoderError = "Video 디코딩 에러";
  // A sound chunk is 250 ms of sound but 249.9 ms of pictures (the writers
  // interleave by that), so a document time finds its sound chunk this much
  // further on.
  static constexpr double kSoundSeekFactor = 1.0014;
  static constexpr double kSecondsPerSoundEntry = 0.2499;
  // A movie's picture rate: the rate its video stream declares when its
  // pictures span its sound at that rate (within this share), else frames
  // over sound entries × kSecondsPerSoundEntry.
  static constexpr double kDeclaredRateSlack = 0.01;
  static double PicturesPerSecond(std::size_t frames, std::size_t soundEntries, double declared);

  explicit CVideoObject(AviVideoDecoderMaker makeDecoder = InstalledAviVideoDecoder(),
                        AviByteSourceOpener openSource = CAviFileSource::Opener());
  ~CVideoObject() override;

  // The own-movie check and the index, then the AC-3 decoder and the video
  // decoder. False with the load message when the movie is none of the
  // suite's (nothing is kept); false with the decoder's message when a
  // decoder fails (the movie stays open, without that decoder's sound or
  // pictures).
  bool Open(const std::string& path) override;
  bool IsMovieOpen() const { return m_movieOpen; }
  bool HasPictures() const;
  bool HasSound() const;

  int FrameCount() const { return static_cast<int>(m_videoEntries.size()); }
  int SoundEntryCount() const { return static_cast<int>(m_soundEntries.size()); }
  double FramesPerSecond() const { return m_framesPerSecond; }
  double SecondsPerFrame() const { return m_secondsPerFrame; }
  int Width() const { return m_index.Width(); }
  int Height() const { return m_index.Height(); }
  // The key a placement keeps for a frame (its index entry's offset), and
  // the frame of a key (−1 when no frame has it).
  std::uint32_t FrameKey(int frame) const;
  int FrameOfKey(std::uint32_t key) const;
  int PlacedFrameCount() const override { return FrameCount(); }
  std::uint32_t PlacedFrameKey(int frame) const override { return FrameKey(frame); }
  double PlacedFramesPerSecond() const override { return m_framesPerSecond; }
  // The frame after the last one decoded (−1 when none follows).
  int DecodeCursor();

  bool NextSoundBlock(std::int16_t* block) override;
  void ResetSound() override;
  void SeekSound(int time) override;
  void Release() override;
  CPictureLease PictureFor(const CActionNode& node, EPictureRoad road = EPictureRoad::kFromKeyFrame) override;
  int ReadRecord(std::FILE* file) override;
  int IconId() const override { return kMovieIcon; }

  // The sound chunk the next block starts from (for tests and the export).
  int SoundCursor();

 protected:
  std::optional<TimelineRowSpan> RowSpan() const override { return TimelineRowSpan{kRowSoundSpan, kRowStepPixels}; }

 private:
  // Decodes frames first to last (under the picture lock); the last is
  // copied into the picture when its DIB rows are padded.
  void DecodeFrames(int first, int last);
  // Whether the decoder's DIB rows have no padding, so the decoded picture
  // is already in the frame form and is leased as it lies.
  bool DecodesInFrameForm() const;
  // The decoded picture under the picture lock.
  CPictureLease LeaseDecodedPicture(std::unique_lock<std::mutex> lock);
  // Decodes the sound chunk under the cursor onto the carry (under the
  // sound lock); an unreadable chunk counts as 250 ms of silence.
  void DecodeSoundChunk();
  void ClearCarry();
  // A new decoded stream: an empty carry, the decoder's priming still to skip.
  void StartSoundStream();
  // Decoded PCM onto the carry, less what is left of the priming.
  void AppendDecoded(const std::uint8_t* pcm, std::size_t bytes);
  // After the last chunk: the decoded frame the decoder still holds.
  void DrainSound();
  // Closes the movie and its decoders; the editing fields stay.
  void CloseMovie();

  AviVideoDecoderMaker m_makeDecoder;
  AviByteSourceOpener m_openSource;
  bool m_movieOpen = false;
  COwnMovieIndex m_index;
  std::vector<AviIndexEntry> m_videoEntries;
  std::vector<AviIndexEntry> m_soundEntries;
  double m_framesPerSecond = 0;
  double m_secondsPerFrame = 0;
  std::uint32_t m_maxVideoChunk = 0;

  // Pictures, under m_pictureMutex.
  std::unique_ptr<IAviByteSource> m_videoSource;
  std::unique_ptr<IAviVideoDecoder> m_decoder;
  std::vector<std::uint8_t> m_decodeBuffer;  // DIB rows, room for two pictures
  std::vector<std::uint8_t> m_videoChunk;
  int m_cursor = -1;

  // Sound, under m_soundMutex.
  std::unique_ptr<IAviByteSource> m_soundSource;
  std::unique_ptr<CAcmAudioCodec> m_soundDecoder;
  std::vector<std::uint8_t> m_soundChunk;
  std::vector<std::uint8_t> m_decodedPcm;
  std::vector<std::int16_t> m_carry;  // decoded samples not yet handed out
  std::size_t m_priming = 0;          // decoder's priming samples still to skip
  bool m_drained = false;             // the decoder's last frame was pushed out
  std::size_t m_samplesLeft = 0;      // at most a block for each chunk from the cursor on
  std::size_t m_soundCursor = 0;
};
