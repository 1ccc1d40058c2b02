#pragma once
// The movie the lecture page plays on the whiteboard: the player opened for
// lecture use, its subtitles, and the hand-over of its frames. The player's
// delivery thread only stores the newest frame and queues one call to the UI
// thread, which shows it on the board; nothing is drawn from the player's
// threads.
//
// Release order: the player is destroyed first (its threads joined, so it
// feeds neither the engine nor this object any more), then the frame leaves
// the board, then the board lets go of the subtitles, and only then does the
// reader go.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/lecture_engine_input.h"
#include "media/lecture_movie_frame_input.h"

class CLectureBoardLink;
class CMoviePlayer;
class CSamiReader;

class CLectureMovieFeed {
 public:
  // onPosition: on the UI thread after each frame shown, with its time in ms.
  CLectureMovieFeed(CLectureBoardLink& board, std::function<void(std::uint32_t)> onPosition);
  ~CLectureMovieFeed();
  CLectureMovieFeed(const CLectureMovieFeed&) = delete;
  CLectureMovieFeed& operator=(const CLectureMovieFeed&) = delete;

  // Opens path for lecture use with the subtitles of the same name (".smi")
  // when they exist; false, nothing loaded, when it cannot be played.
  bool Open(const std::string& path);
  // Stops and releases the movie in the order above.
  void Release();

  bool IsLoaded() const { return m_player != nullptr; }
  const std::string& Path() const { return m_path; }
  CMoviePlayer* Player() const { return m_player.get(); }
  CSamiReader* Subtitles() const { return m_subtitles.get(); }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  std::int64_t PositionMs() const;
  std::int64_t DurationMs() const;

  // Binds the player's sound to a running engine and plays it.
  void PlayInto(ILectureEngineInput* engine, int level);
  void SetLevel(int level);
  void Pause();

  // How many frames reached the board (UI thread).
  int FramesShown() const { return m_framesShown; }

 private:
  class CMailbox;
  void ShowPending();

  CLectureBoardLink& m_board;
  std::function<void(std::uint32_t)> m_onPosition;
  std::shared_ptr<CMailbox> m_mailbox;
  std::unique_ptr<CSamiReader> m_subtitles;
  std::unique_ptr<CMoviePlayer> m_player;
  std::string m_path;
  int m_width = 0;
  int m_height = 0;
  int m_framesShown = 0;
  std::vector<std::uint8_t> m_shown;  // the frame being shown (UI thread)
};
