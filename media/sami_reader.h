#pragma once
// CSamiReader: the captions of a SAMI subtitle file (.smi), read whole at
// Load into one CSubtitleList per caption class, in the order the classes
// first appear. Files are read as UTF-8, with or without a byte-order mark;
// a file that is not valid UTF-8 is read as CP949. All text handed out is UTF-8, lines
// joined by CR LF. Colours are SCaptionColor (red, green, blue bytes; never
// pure black, the transparent key of the frames the captions are drawn into).
//
// Threads: Load and LoadText replace the lists and must not overlap any other
// call. Once loaded, every other call may run from several threads at once:
// Rewind, SelectClass and Seek only move atomic cursors and the captions never
// change, so a streaming thread may Seek while a video thread reads. A thread
// that draws captions should ask CaptionAt(time), which uses no seek cursor.
// References returned stay valid until the next Load or the reader's end.
#include <QFont>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "media/caption_color.h"
#include "media/subtitle_item.h"
#include "media/subtitle_list.h"

// Files larger than this are not subtitles; Load refuses them.
inline constexpr uint64_t kMaxSamiFileBytes = uint64_t{64} << 20;

class CSamiReader {
 public:
  // An empty reader: no lists, the caption font made.
  CSamiReader();
  ~CSamiReader();
  CSamiReader(const CSamiReader&) = delete;
  CSamiReader& operator=(const CSamiReader&) = delete;

  // Reads the whole file (UTF-8 path) and its captions. 1 on success, also for
  // a file without captions; 0 when the file cannot be read or is larger than
  // kMaxSamiFileBytes, leaving the reader empty. A malformed caption ends the
  // captions; those before it are kept. The first list becomes current.
  int Load(const std::string& path);
  // The same from a file's bytes in memory. Always 1.
  int LoadText(std::string_view fileBytes);

  // The first list becomes current.
  void Rewind();
  // The list whose Name() (the style sheet's NAME:) equals name byte for byte
  // becomes current and is returned; null, the current list unchanged, when
  // no list has that name.
  CSubtitleList* SelectClass(std::string_view name);

  // Moves the current list's current caption to the one shown at time (ms);
  // before the first caption that is the empty caption.
  void Seek(uint32_t time);
  // The current list's current caption; "" and white without lists.
  const std::string& GetCurrentText() const;
  SCaptionColor GetCurrentColor() const;

  // The current list's caption at time (ms), by value, without moving any
  // cursor; the empty caption before the first one or without lists.
  CSubtitleItem CaptionAt(uint32_t time) const;

  // Every list in the order of first appearance, and the current one (null
  // without lists).
  const std::vector<std::unique_ptr<CSubtitleList>>& Lists() const { return m_lists; }
  const CSubtitleList* CurrentList() const { return m_current.load(); }

  // The font captions are drawn with: "돋움" (the installed Korean font),
  // 24 pixels high, bold.
  const QFont& CaptionFont() const { return m_font; }

 private:
  void Clear();

  std::vector<std::unique_ptr<CSubtitleList>> m_lists;
  std::atomic<CSubtitleList*> m_current{nullptr};
  QFont m_font;
};
