#pragma once
// What a recording tells its page, and where its pictures and speaker sound
// go. The composer calls these from its worker and producer threads; an
// implementation copies what it keeps and returns.
#include <QImage>

#include <cstddef>
#include <cstdint>

class QObject;

class IMovieComposerEvents {
 public:
  virtual ~IMovieComposerEvents() = default;
  // The music reached its expected block count or its end (once a recording).
  virtual void OnMusicFinished() = 0;
  // The writer closed the file (by itself at the limit, on a stop, or after a
  // failure the composer's ErrorText tells).
  virtual void OnWriterFinished() = 0;
};

// The recording window: receives every composed picture (top-down, a copy of
// its own: its pixels are shared with the recording and never written over
// while it is held) on the thread that delivered the frame; the page paints
// it on the UI thread.
class IMovieComposerDisplay {
 public:
  virtual ~IMovieComposerDisplay() = default;
  virtual void OnFrameComposed(const QImage& picture) = 0;
};

// The speakers: every sound block the composer is given is played while it
// records (and while it waits to).
class IMovieComposerMonitor {
 public:
  virtual ~IMovieComposerMonitor() = default;
  virtual void Play(const std::uint8_t* block, std::size_t size) = 0;
};

// Turns the events into the page's user messages WM_USER+18 (music finished)
// and WM_USER+19 (writer finished), queued to receiver on the UI thread.
class CMovieComposerMessagePoster : public IMovieComposerEvents {
 public:
  explicit CMovieComposerMessagePoster(QObject* receiver) : m_receiver(receiver) {}
  void OnMusicFinished() override;
  void OnWriterFinished() override;

 private:
  QObject* m_receiver;
};
