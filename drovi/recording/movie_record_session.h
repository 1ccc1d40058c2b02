#pragma once
// What the movie-recording page records with: the movie player, the music
// graph and the composer they feed (with the silent sound of a movie that has
// none), owned together so they are always taken apart in one order.
//
// Teardown, on a stop and before every composer replacement:
//   1. the microphone's composer routing off;
//   2. the page's camera sink cleared;
//   3. the player and the music detached;
//   4. the composer stopped (its workers joined);
//   5. the player and the music deleted (their threads joined);
//   6. the composer's buffers released;
//   7. the composer deleted.
// After step 2 no camera frame and no microphone block reaches the composer,
// after step 5 no movie frame, movie sound or music block does.
//
// Everything runs on the UI thread except OnCamFrame (the camera's thread),
// which reads the composer under a lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "drovi/recording/movie_composer.h"
#include "drovi/recording/movie_record_outcome.h"
#include "drovi/recording/movie_silent_sound.h"
#include "media/audio_playback_graph.h"
#include "media/movie_player.h"

// Makes the page's composers: the installed codecs and the SDL speaker unless
// a test installed another maker (SDL's test drivers open one playback device
// at a time, so a test gives the composer a silent speaker).
using MovieComposerMaker = std::function<std::unique_ptr<CMovieComposer>(CMovieComposer::EMode)>;
std::unique_ptr<CMovieComposer> MakeMovieComposer(CMovieComposer::EMode mode);
// Installs a maker (empty: the default) and returns the one it replaces.
MovieComposerMaker SetMovieComposerMaker(MovieComposerMaker maker);

class CMovieRecordSession {
 public:
  struct Hooks {
    std::function<void()> microphoneOff;  // step 1
    std::function<void()> clearPageSink;  // step 2
  };

  explicit CMovieRecordSession(Hooks hooks = {});
  ~CMovieRecordSession();
  CMovieRecordSession(const CMovieRecordSession&) = delete;
  CMovieRecordSession& operator=(const CMovieRecordSession&) = delete;

  CMovieComposer* Composer() const { return m_composer.get(); }
  CMoviePlayer* Player() const { return m_player.get(); }
  CAudioPlaybackGraph* Music() const { return m_music.get(); }
  // True when the player's frames pass through the silent sound.
  bool HasSilentSound() const { return m_silence != nullptr; }
  const CMovieSilentSound* SilentSound() const { return m_silence.get(); }

  // Tears the old composer (with the player and the music) down and takes the
  // new one.
  CMovieComposer* ReplaceComposer(std::unique_ptr<CMovieComposer> composer);
  // The player (detached, paused and deleted first if there is one) takes
  // the new one's place and is attached to the composer. Its sound stays as
  // it opened (played) until RouteMovieSound.
  void SetPlayer(std::unique_ptr<CMoviePlayer> player);
  void DeletePlayer();
  // Sends the player's sound to the composer through the sound sink; a movie
  // without sound gets the silent sound instead. False when it has none.
  bool RouteMovieSound();
  // The music graph (the old one deleted first), attached to the composer.
  void SetMusic(std::unique_ptr<CAudioPlaybackGraph> music);
  void DeleteMusic();

  // The seven steps; afterwards there is no composer, player or music. What
  // the composer made, read once it had stopped.
  RecordingSummary Teardown();

  // A camera frame for the composer (camera thread); 0 when there is none.
  int OnCamFrame(std::uint32_t timeMs, const std::uint8_t* frame, std::uint32_t size);

 private:
  void DetachProducers();

  Hooks m_hooks;
  // Guards the composer pointer against the camera thread.
  mutable std::mutex m_composerMutex;
  std::unique_ptr<CMovieComposer> m_composer;
  std::unique_ptr<CMovieSilentSound> m_silence;
  std::unique_ptr<CMoviePlayer> m_player;
  std::unique_ptr<CAudioPlaybackGraph> m_music;
};
