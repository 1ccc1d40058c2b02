#pragma once
// CSourceClip: one entry of the movie list, a movie made by the suite read
// through the inspector's own-movie reader. It keeps the title, the path, the
// thumbnail, the section to use, the transition that follows the clip, and
// the counts a join or a conversion reads the movie chunk by chunk with.
//
// Threads: the clip is opened on the UI thread (OpenOwnMovie, MakeThumbnail)
// and then read by one job thread at a time (PrepareRead, BeginRead,
// ReadNextChunk, EndRead and the seeks); a second BeginRead while a job reads
// is refused. The UI thread may draw the cell and change the transition and
// the section while a job reads; those fields are locked.
#include <QImage>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "drovi/editing/clip_read_statistics.h"
#include "drovi/editing/clip_sound_decoder.h"
#include "media/avi_index_entry.h"
#include "platform/video_format.h"

class CAviInspector;
class CAviFileSource;
class QPainter;

class CSourceClip {
 public:
  static constexpr uint32_t kDefaultTransitionSeconds = 1;

  CSourceClip();
  virtual ~CSourceClip();
  CSourceClip(const CSourceClip&) = delete;
  CSourceClip& operator=(const CSourceClip&) = delete;

  // 1 when the movie was opened: path and title kept, frame size, format and
  // first frame taken from the reader, thumbnail made. 0, with the reader
  // closed and deleted, for a file that cannot be opened, is no AVI or is
  // not one of the suite's movies. A clip is opened once.
  int OpenOwnMovie(const std::string& path, const std::string& title);
  bool IsOpen() const { return m_open; }

  // Scales the first frame into the 160 x 100 thumbnail with the title.
  void MakeThumbnail();

  // The transition after this clip (id 0 "전환효과 없음", 1 second at first).
  void SetTransitionId(uint32_t id);
  void SetTransition(uint32_t id, const std::string& name);
  void SetTransitionLength(uint32_t seconds);
  uint32_t TransitionId() const;
  std::string TransitionName() const;
  uint32_t TransitionLength() const;

  // The section to use, in ms (both 0: the whole movie).
  void SetSection(uint32_t startMs, uint32_t endMs);
  uint32_t SectionStart() const;
  uint32_t SectionEnd() const;

  void SetSelected(bool selected) { m_selected = selected; }
  bool IsSelected() const { return m_selected; }
  // Set for the first clip of a list, whose size the output takes.
  void SetBaseSize(bool baseSize) { m_baseSize = baseSize; }
  bool IsBaseSize() const { return m_baseSize; }

  const std::string& Title() const { return m_title; }
  const std::string& Path() const { return m_path; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // 24-bit frames of the movie's size; sizeImage = the reader's frame bytes.
  const BitmapInfoHeader& FrameFormat() const { return m_frameFormat; }
  // The first key frame (24-bit bottom-up, rows of DibStride(width, 24)).
  std::span<const uint8_t> FirstFrame() const { return m_firstFrame; }
  const QImage& Thumbnail() const { return m_thumbnail; }

  // ---- Reading, on one job thread ---------------------------------------
  // Fills the read statistics and sets the chunks read to 0; false when the
  // clip is not open or a job is reading it.
  bool PrepareRead();
  ClipReadStatistics ReadStatistics() const { return m_statistics; }
  // Where the clip's sound lies, for a reader of its own on another thread
  // (set by PrepareRead, with the file's length then).
  std::shared_ptr<const ClipSoundSource> SoundSource() const { return m_sound; }
  // After ReadNextChunk gave -1 for entry: the Korean reason when the chunk
  // was lost to a read error or to the file cut short since PrepareRead;
  // empty when it is only damaged (the caller stands in for it).
  std::string ChunkLoss(const AviIndexEntry& entry) const;
  // Cursor to the first chunk, decoder opened; false when the clip is not
  // open, another job reads it or no decoder could be opened.
  bool BeginRead();
  // 1 a video chunk (decoded into DecodedFrame; VideoChunk and
  // VideoChunkFlags hold it), 2 a sound chunk (AudioChunk), -1 a chunk the
  // reader could not read (the caller stands in for it), 0 at the end of the
  // index or once the chunks read reach the quota. Every chunk returned
  // counts as read.
  int ReadNextChunk();
  void EndRead();
  // Whether ReadNextChunk decodes each video chunk (until the next
  // BeginRead); a job that copies chunks decodes only the pictures it wants
  // with DecodeVideoChunk, each run of decodes starting at a key frame.
  void SetDecodeWhileReading(bool decode);
  bool DecodeVideoChunk();
  // The movie's index entries in file order (fixed once the clip is open):
  // each chunk ReadNextChunk returns is the entry after the previous one.
  std::span<const AviIndexEntry> IndexEntries() const;
  std::span<const uint8_t> DecodedFrame() const;
  std::span<const uint8_t> VideoChunk() const;
  uint32_t VideoChunkFlags() const;
  std::span<const uint8_t> AudioChunk() const;

  // The cut seeks of a conversion, passed to the reader.
  int FindAudioBlock(int n, int& keyPosition);
  int FindKeyFrameBefore(int n, int& framePosition);
  bool SeekToEntry(int n, int& videoCount, int& audioCount);

  // Draws the clip's cell of the list with its top-left corner at (x, y).
  void DrawCell(QPainter& painter, int x, int y) const;

 private:
  std::string m_title;
  std::string m_path;
  mutable std::mutex m_transitionMutex;
  std::string m_transitionName;
  uint32_t m_transitionId = 0;
  uint32_t m_transitionSeconds = kDefaultTransitionSeconds;
  uint32_t m_sectionStart = 0;
  uint32_t m_sectionEnd = 0;
  std::atomic<bool> m_selected{false};
  std::atomic<bool> m_baseSize{false};

  std::unique_ptr<CAviInspector> m_reader;
  CAviFileSource* m_source = nullptr;  // the reader's file, while it is open
  bool m_open = false;
  std::atomic<bool> m_reading{false};
  int m_width = 0;
  int m_height = 0;
  BitmapInfoHeader m_frameFormat;
  std::vector<uint8_t> m_firstFrame;
  QImage m_thumbnail;
  ClipReadStatistics m_statistics;
  std::shared_ptr<const ClipSoundSource> m_sound;
};
