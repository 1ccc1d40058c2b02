/*
 * Wraps CAudioPlaybackGraph as the lecture music player. Open sets the grabber to lecture-music
 * mode and binds the engine before opening the file, and the other calls go straight to the graph.
 */
#include "drovi/recording/lecture_music_player.h"

#include "media/audio_grabber_callback.h"
#include "media/audio_playback_graph.h"

namespace {

class CGraphLectureMusicPlayer : public ILectureMusicPlayer {
 public:
  bool Open(const std::string& path, ILectureEngineInput* engine) override {
    m_graph.SetGrabberMode(CAudioGrabberCallback::kLectureMusic);
    m_graph.SetLectureEngine(engine);
    // Any non-zero result of the graph's Open counts as opened.
    return m_graph.Open(path) != 0;
  }
  void Run() override { m_graph.Run(); }
  void Pause() override { m_graph.Pause(); }
  void SetVolumeLevel(int level) override { m_graph.SetVolumeLevel(level); }

 private:
  CAudioPlaybackGraph m_graph;  // joins its threads when destroyed
};

}  // namespace

std::unique_ptr<ILectureMusicPlayer> MakeLectureMusicPlayer() { return std::make_unique<CGraphLectureMusicPlayer>(); }
