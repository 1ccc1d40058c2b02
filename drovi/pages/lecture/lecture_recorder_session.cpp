// The lecture page's recording and its movie: starting and stopping the
// engine, the movie on the board, and the meter timer.
#include <QComboBox>

#include <cstdio>

#include "drovi/pages/lecture/lecture_board_link.h"
#include "drovi/pages/lecture/lecture_meter.h"
#include "drovi/pages/lecture/lecture_movie_feed.h"
#include "drovi/pages/lecture/lecture_output_name.h"
#include "drovi/pages/lecture/lecture_page_texts.h"
#include "drovi/pages/lecture/lecture_progress.h"
#include "drovi/pages/lecture/lecture_recorder_dlg.h"
#include "drovi/pages/drovi_window.h"
#include "drovi/recording/lecture_recorder.h"
#include "media/mic_capture.h"
#include "platform/message_box.h"
#include "widgets/skin_slider.h"

namespace {

const QColor kMeterColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 255, 255)};

}  // namespace

std::unique_ptr<CLectureRecorder> CLectureRecorderDlg::MakeEngine() {
  if (m_engineFactory) return m_engineFactory();
  return std::make_unique<CLectureRecorder>();
}

void CLectureRecorderDlg::StartRecording() {
  if (m_recording) return;
  CMicCapture* mic = m_main != nullptr ? m_main->Microphone() : nullptr;
  if (mic == nullptr) {
    ShowMessageBox(kLectureNoMicText, kLectureNoMicTitle);
    return;
  }
  m_recording = true;
  EnableButton(kLectureIdOutputFile, false);
  m_main->SetCameras320();
  m_board->ClearMovieFrame();

  std::unique_ptr<CLectureRecorder> engine = MakeEngine();
  engine->SetDropStep(static_cast<float>(m_main->LectureEngineFactor()));
  engine->SetMicLevel(m_micLevel);
  engine->SetMusicLevel(m_musicLevel);
  engine->SetMovieLevel(m_movieLevel);
  engine->SetShowCounter(m_cameraOn);
  engine->SetFrameRateMode(m_frameRateMode);
  // A default name taken since it was made (another lecture in the same
  // second) moves aside; a chosen one was agreed to in the save dialog.
  if (m_outputIsDefault) m_outputPath = UnusedOutputName(m_outputPath);
  engine->SetFileName(m_outputPath);
  // The producer scales a board of any size into this frame.
  engine->SetFrameSize(kRecordedWidth, kRecordedHeight);
  engine->SetFrameSource(m_board->FrameSource());
  if (!engine->OpenOutput()) {
    // The engine has said why; the page is as it was.
    m_recording = false;
    EnableControls(true);
    update();
    return;
  }
  engine->SetEcho(m_echo);
  engine->SetMicCapture(mic);
  if (m_musicSet) engine->SetMusicFile(m_musicPath);
  m_engine = std::move(engine);

  if (m_movie->IsLoaded()) m_movie->PlayInto(m_engine.get(), m_movieLevel);

  m_engine->Start();
  if (m_musicMuted) m_engine->PauseMusic();
  m_board->StartRecording();
  EnableControls(false);
  update();
  m_timer.start(kMeterTimerMs);
}

void CLectureRecorderDlg::StopRecording() {
  if (!m_recording) return;
  m_recording = false;
  m_timer.stop();
  if (m_engine) m_engine->Stop();  // shows its message
  m_board->SetRecording(false);
  m_movie->Pause();
  m_outputPath = NewLectureOutputName(VideoFolder());
  m_outputIsDefault = true;
  m_musicPath = kLectureNoMusicName;
  m_musicSet = false;
  m_sliders[kLectureIdMusicLevel]->hide();
  EnableControls(true);
  // The player feeds the engine: it goes before the engine does.
  ReleaseMovie();
  m_engine.reset();
  m_statusTexts.clear();
  ClearMeters();
  update();
}

void CLectureRecorderDlg::SetMusicFile(const std::string& path) {
  m_musicPath = path;
  m_musicSet = true;
  m_sliders[kLectureIdMusicLevel]->show();
  if (m_engine && m_engine->IsRunning()) {
    m_engine->RestartMusic(path);
    if (m_musicMuted) m_engine->PauseMusic();
  }
  update();
}

void CLectureRecorderDlg::LoadMovie(const std::string& path) {
  ReleaseMovie();
  if (!m_movie->Open(path)) {
    ShowMovieControls(false);
    update();
    ShowMessageBox(kLectureMovieLoadText, kLectureMovieLoadTitle);
    return;
  }
  if (m_recording && m_engine) m_movie->PlayInto(m_engine.get(), m_movieLevel);
  ShowMovieControls(true);
  update();
}

void CLectureRecorderDlg::ReleaseMovie() {
  m_movie->Release();
  ShowMovieControls(false);
}

void CLectureRecorderDlg::ShowMoviePosition(std::uint32_t timeMs) {
  const std::uint32_t seconds = timeMs / 1000;
  char text[32];
  std::snprintf(text, sizeof text, kLectureMoviePositionFormat, static_cast<int>(seconds / 60),
                static_cast<int>(seconds % 60));
  m_positionText = QString::fromUtf8(text);
  update();
}

void CLectureRecorderDlg::OnTimer(int id) {
  if (id != kMeterTimer || !m_recording) return;
  MeterTick();
  m_timer.start(kMeterTimerMs);
}

void CLectureRecorderDlg::MeterTick() {
  if (!m_engine) return;
  const std::vector<std::uint8_t> blocks[] = {m_engine->GetMicBlockCopy(), m_engine->GetMusicBlockCopy(),
                                              m_engine->GetLastMovieSound()};
  for (std::size_t i = 0; i < m_meters.size(); ++i)
    m_meters[i] = DrawLectureMeter(LectureMeterHeights(LectureMeterCounts(blocks[i].data(), blocks[i].size())),
                                   kMeterColours[i]);
  if (m_movie->IsLoaded()) m_progress->SetPos(LectureProgressPos(m_movie->PositionMs(), m_movie->DurationMs()));
  m_statusTexts = m_engine->StatusTexts();
  update();
}

void CLectureRecorderDlg::ClearMeters() {
  for (std::size_t i = 0; i < m_meters.size(); ++i) m_meters[i] = DrawLectureMeter({}, kMeterColours[i]);
}
