#pragma once
// CTimelineObject: one medium placed on a DroviTong document's timeline,
// and the base of the four kinds: movies made by the suite (CVideoObject),
// audio objects (CAudioObject, QVO files), picture blocks (CBlockObject, PBL
// files) and still pictures (CPictureObject). A bare object heads the
// document's object list.
//
// An object reads and writes its record of the document file, gives the
// stage its picture for a placement (in DroviTong's frame form, frame_form.h),
// gives the export and the preview its sound in 250 ms PCM blocks with its
// volume applied, feeds the preview's shared sound output, and draws its
// timeline row. It holds no window and includes no Qt Widgets.
//
// Threads: the editing fields (name, times, layer, position, actions)
// change on the UI thread while no preview or export runs. Pictures are
// taken by one thread at a time: PictureFor returns a lease that holds the
// picture lock until the caller lets it go. Sound is positioned and decoded
// under the object's sound lock, so the preview's feeder thread and a seek
// from the UI thread never meet inside it. The stopped and started flags
// are atomic.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drovitong/timeline/action_entry.h"
#include "drovitong/timeline/action_node.h"
#include "drovitong/timeline/preview_sound_output.h"
#include "drovitong/timeline/timeline_row.h"
#include "platform/video_format.h"

class QPainter;

enum ETimelineKind : std::int32_t {
  kTimelineHead = 0,
  kTimelineMovie = 1,
  kTimelineAudio = 2,
  kTimelineBlock = 3,
  kTimelinePicture = 4,
};

// A picture of an object, held under the object's picture lock: the pixels
// stay valid and unchanged until the lease is let go (destroyed or moved
// from). An empty lease stands for "no picture". While a lease is held,
// every other call about the object's pictures waits for it, on any thread:
// let it go first.
class CPictureLease {
 public:
  CPictureLease() = default;
  CPictureLease(std::unique_lock<std::mutex> lock, std::span<const std::uint8_t> pixels, int width, int height)
      : m_lock(std::move(lock)), m_pixels(pixels), m_width(width), m_height(height) {}

  explicit operator bool() const { return !m_pixels.empty(); }
  std::span<const std::uint8_t> Pixels() const { return m_pixels; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  std::unique_lock<std::mutex> m_lock;
  std::span<const std::uint8_t> m_pixels;
  int m_width = 0;
  int m_height = 0;
};

// How a movie finds the picture of a placement: from the nearest key frame
// (the stage's redraw), or going on from the last decoded frame (preview and
// export, after the object's first frame).
enum class EPictureRoad { kFromKeyFrame, kSequential };

class CTimelineObject : public IPreviewSoundSource {
 public:
  static constexpr const char* kDefaultName = "이름없음";
  // Icons of the timeline row (DroviTong's skin pictures, 20 × 20).
  static constexpr int kMovieIcon = 134;
  static constexpr int kAudioIcon = 135;
  static constexpr int kPictureIcon = 136;

  explicit CTimelineObject(std::int32_t kind = kTimelineHead);
  ~CTimelineObject() override;
  CTimelineObject(const CTimelineObject&) = delete;
  CTimelineObject& operator=(const CTimelineObject&) = delete;

  // Opens the object's source file (each kind its own; the head has none).
  // A failure is shown to the user in the kind's words; the object stays,
  // without picture or sound.
  virtual bool Open(const std::string& path);

  // The next PCM block (24000 samples, 250 ms of 48000 Hz stereo) with the
  // volume applied; false when the object has no (more) sound.
  virtual bool NextSoundBlock(std::int16_t* block);
  // Sound delivery starts again from the object's beginning.
  virtual void ResetSound();
  // The rest of the object's document-file record after its kind, then the
  // source is opened. 1, or 0 when the record is cut short or malformed.
  virtual int ReadRecord(std::FILE* file);
  // The whole record, kind first. 1, or 0 when the file could not be written.
  virtual int WriteRecord(std::FILE* file) const;
  // Positions the sound at a time of the document (quarter seconds).
  virtual void SeekSound(int time);
  // The preview feeder's call: the next block, unless the sound was stopped.
  bool FeedWaveBlock(std::int16_t* block) override;
  // Starts the object's preview sound on the shared output, once per
  // preview and unless stopped. The output must outlive the object's sound
  // (StopSound or Release take the object out again).
  void StartSound(CPreviewSoundOutput& output);
  // One sound chunk for a placement; no kind decodes sound this way yet.
  virtual bool DecodeSoundAt(const CActionNode& node, std::int16_t* block);
  // Stops the sound, closes the files and frees the buffers and the action
  // list. Safe to call again; the destructor calls it.
  virtual void Release();
  // Takes the placement's volume and returns the object's picture for it,
  // or an empty lease (the head and audio objects have no picture).
  virtual CPictureLease PictureFor(const CActionNode& node, EPictureRoad road = EPictureRoad::kFromKeyFrame);
  // Draws the object's timeline row; icon is its 20 × 20 picture.
  virtual void DrawRow(QPainter& painter, const TimelineRowGeometry& geometry, const QImage& icon) const;

  // The preview's flags: cleared before a preview starts; the stop ends the
  // object's sound feeding and takes it out of the output.
  void PrepareSound();
  void StopSound();
  bool IsSoundStopped() const { return m_stopped.load(); }
  bool IsSoundStarted() const { return m_soundStarted.load(); }
  // Set at the start of every preview and export: the next sequential
  // picture is decoded from its key frame.
  void SetFirstFrame() { m_firstFrame = true; }

  int Volume() const { return m_volume.load(); }
  void SetVolume(int level) { m_volume = level; }

  // The frames a placement can show: a movie's video frames with their
  // keys and rate; none for the other kinds (and for a movie that did not
  // open).
  virtual int PlacedFrameCount() const { return 0; }
  virtual std::uint32_t PlacedFrameKey(int) const { return 0; }
  virtual double PlacedFramesPerSecond() const { return 0; }

  // The kind's icon id for its row (0 for the head).
  virtual int IconId() const { return 0; }

  std::int32_t Kind() const { return m_kind; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& SourcePath() const { return m_sourcePath; }
  void SetSourcePath(std::string path) { m_sourcePath = std::move(path); }
  std::int32_t Id() const { return m_id; }
  void SetId(std::int32_t id) { m_id = id; }
  std::int32_t Start() const { return m_start; }
  void SetStart(std::int32_t start) { m_start = start; }
  std::int32_t DocumentLength() const { return m_documentLength; }
  void SetDocumentLength(std::int32_t length) { m_documentLength = length; }
  std::int32_t Layer() const { return m_layer; }
  void SetLayer(std::int32_t layer) { m_layer = layer; }
  std::int32_t X() const { return m_x; }
  std::int32_t Y() const { return m_y; }
  void SetPosition(std::int32_t x, std::int32_t y) { m_x = x; m_y = y; }
  std::int32_t Length() const { return m_length; }
  void SetLength(std::int32_t length) { m_length = length; }
  std::int32_t Transparent() const { return m_transparent; }
  void SetTransparent(std::int32_t transparent) { m_transparent = transparent; }
  bool IsSelected() const { return m_selected != 0; }
  void SetSelected(bool selected) { m_selected = selected ? 1 : 0; }
  std::int32_t LastSoundBytes() const { return m_lastSoundBytes.load(); }
  void SetLastSoundBytes(std::int32_t bytes) { m_lastSoundBytes = bytes; }
  std::vector<ActionEntry>& Actions() { return m_actions; }
  const std::vector<ActionEntry>& Actions() const { return m_actions; }
  // The picture's size (0 × 0 until a picture kind opened its source).
  const BitmapInfoHeader& PictureHeader() const { return m_pictureHeader; }

  CTimelineObject* next = nullptr;
  CTimelineObject* previous = nullptr;

 protected:
  // Makes the picture buffer width × height in the frame form, zero-filled
  // (the caller holds the picture lock). False when the size is refused.
  bool AllocatePicture(int width, int height);
  // The picture buffer as a lease under the given lock.
  CPictureLease LeasePicture(std::unique_lock<std::mutex> lock);
  // Applies the volume to a block and remembers its byte count.
  void FinishSoundBlock(std::int16_t* block);
  // How the kind draws its span on the timeline; none for the head.
  virtual std::optional<TimelineRowSpan> RowSpan() const { return std::nullopt; }

  mutable std::mutex m_pictureMutex;
  std::vector<std::uint8_t> m_picture;  // the frame form, under m_pictureMutex
  BitmapInfoHeader m_pictureHeader;
  mutable std::mutex m_soundMutex;
  std::atomic<bool> m_firstFrame{true};

 private:
  std::int32_t m_kind;
  std::int32_t m_transparent = 0;
  std::atomic<bool> m_stopped{false};
  std::atomic<bool> m_soundStarted{false};
  std::atomic<std::int32_t> m_lastSoundBytes{0};
  std::atomic<int> m_volume{16};
  // Starting and stopping the sound exclude each other, so a stop never
  // misses a start that was under way.
  std::mutex m_startStopMutex;
  CPreviewSoundOutput* m_output = nullptr;  // under m_startStopMutex
  std::vector<ActionEntry> m_actions{ActionEntry{}};
  std::string m_name = kDefaultName;
  std::string m_sourcePath;
  std::int32_t m_start = 0;
  std::int32_t m_documentLength = 0;
  std::int32_t m_id = 0;
  std::int32_t m_layer = 0;
  std::int32_t m_selected = 0;
  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_length = 0;
};

// A new object of a kind of the document file (1 to 4); nothing for any
// other kind.
std::unique_ptr<CTimelineObject> MakeTimelineObject(std::int32_t kind);
