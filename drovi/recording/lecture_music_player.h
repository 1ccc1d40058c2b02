#pragma once
// The background music of a lecture: a player that plays a file and hands its
// sound, as 250 ms blocks, to the lecture engine's music input. The program's
// player is CAudioPlaybackGraph with its grabber in lecture-music mode.
#include <memory>
#include <string>

#include "media/lecture_engine_input.h"

class ILectureMusicPlayer {
 public:
  // Stops the player: once destroyed it delivers no more blocks.
  virtual ~ILectureMusicPlayer() = default;
  // Opens path to play into engine; false when it cannot be played.
  virtual bool Open(const std::string& path, ILectureEngineInput* engine) = 0;
  virtual void Run() = 0;
  virtual void Pause() = 0;
  // Level 0 to 20 of the players' level table.
  virtual void SetVolumeLevel(int level) = 0;
};

// The program's music player.
std::unique_ptr<ILectureMusicPlayer> MakeLectureMusicPlayer();
