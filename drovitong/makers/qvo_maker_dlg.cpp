/*
 * Runs a dialog that opens a source in a playback graph, previews it with play, pause, stop and
 * 10-second steps, takes an end point and then captures the sound into a QVO file. The constructor
 * opens the graph and decides whether conversion is possible. When it is not, every button but the
 * output one is disabled. OnCommand sends each button to a private action. Convert runs the graph
 * with the grabber callback writing into m_conversion. A single-shot 500 ms timer, restarted by
 * OnTimer while work goes on, moves the marker and ends the conversion by commit or discard. Most
 * actions do nothing while m_converting is set.
 */
#include "drovitong/makers/qvo_maker_dlg.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <ctime>
#include <iterator>

#include "drovitong/timeline/colorref.h"
#include "drovitong/tong_folders.h"
#include "drovitong/view/media_add.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/playback_graph.h"
#include "platform/user_messages.h"
#include "widgets/korean_ui_font.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_state_button.h"

namespace {

constexpr int kTop = CQvoMakerDlg::kButtonTop;
// Each row gives a button id, its x and y, four numbers handed to CMakerButtons, a label and a
// help text. All rows share the top kTop and are placed left to right. The constructor connects
// each id to OnCommand.
constexpr MakerButton kButtons[] = {
    {CQvoMakerDlg::kPlay, 10, kTop, {298, 299, 300, 301}, "재생", "오디오를 재생 합니다."},
    {CQvoMakerDlg::kPause, 45, kTop, {302, 303, 304, 305}, "일시정지", "오디오를 일시 정지 합니다."},
    {CQvoMakerDlg::kStop, 80, kTop, {306, 307, 308, 309}, "멈춤", "오디오 재생을 멈춥니다.."},
    {CQvoMakerDlg::kForward, 115, kTop, {310, 311, 312, 313}, "10초 앞으로", "10초 앞으로 이동 합니다."},
    {CQvoMakerDlg::kBack, 150, kTop, {314, 315, 316, 317}, "10초 뒤로", "10초 뒤로 이동 합니다."},
    {CQvoMakerDlg::kEndPoint, 185, kTop, {218, 219, 220, 221}, "종료위치", "오디오 전환시 끝지점 입니다."},
    {CQvoMakerDlg::kOk, 225, kTop, {154, 153, 155, 212}, "전환", "QVO 파일로 전환 합니다."},
    {CQvoMakerDlg::kOutput, 260, kTop, {278, 279, 277, 280}, "저장파일설정", "저장 파일을 설정합니다."},
};

constexpr std::uint32_t kPanelColour = 0xDADECE;
constexpr int kMarkerSide = 8;
constexpr int kMarkerPicture = 433;

}  // namespace

// The tm fields count years from 1900 and months from 0, hence the +1900 and +1. Fields are not
// zero-padded, so 9 o'clock gives "[9]". No separator is inserted between the folder and the name.
std::string DefaultQvoOutput(const std::string& audioFolder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[96];
  std::snprintf(name, sizeof name, "[Orvanta]%d-%d-%d-[%d][%d][%d].qvo", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return audioFolder + name;
}

CQvoMakerDlg::CQvoMakerDlg(const std::string& sourcePath, WorkFolders& folders, QWidget* parent)
    : QDialog(parent),
      m_source(sourcePath),
      m_folders(folders),
      m_output(DefaultQvoOutput(TongFolderOf(folders, kTongAudioFolder))),
      m_graph(std::make_unique<CPlaybackGraph>()) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFixedSize(kWidth, kHeight);
  // Each clicked signal carries its own captured id into OnCommand.
  m_buttons = std::make_unique<CMakerButtons>(*this, kButtons, static_cast<int>(std::size(kButtons)));
  for (const MakerButton& row : kButtons) {
    const int id = row.id;
    connect(m_buttons->Button(id), &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
  }
  // Single-shot, so the timer fires once per start and OnTimer must restart it to keep ticking.
  m_timer.setSingleShot(true);
  m_timer.setInterval(kTimerMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });

  // When opening fails, the constructor returns with m_canConvert still false and the buttons
  // untouched; exec then shows kCannotPlay instead of the dialog.
  m_opened = m_graph->Open(m_source);
  if (!m_opened) return;
  m_duration = m_graph->Duration();
  // The end point starts at the full length, so a conversion from 0 takes everything.
  m_endPoint = m_duration;
  const char* reason = nullptr;
  // The checks run in order and only the first failing reason is kept: no audio, a length of zero
  // or less, then a refused format or grabber hookup.
  if (!m_graph->HasAudio()) {
    reason = kNoSound;
  } else if (m_duration <= 0) {
    reason = kNoLength;
  } else if (!m_callback.SetFormat(m_graph->AudioType().wave) || !m_graph->ConnectAudioGrabber(&m_callback)) {
    reason = kNoDevice;
  }
  m_canConvert = reason == nullptr;
  // The travel area is the track width minus 7 pixels, the same area the marker code uses. The end
  // marker starts at its right end; max keeps it at 0 or more on a narrow track.
  m_endMarkerX = std::max(0, TrackRect().width() - 7);
  // Only the output button stays usable, and the reason is shown from the constructor, before the
  // dialog appears.
  if (!m_canConvert) {
    for (const MakerButton& row : kButtons)
      if (row.id != kOutput) m_buttons->Button(row.id)->Disable();
    ShowMessageBox(reason, kMessageTitle, MB_OK | MB_ICONSTOP);
  }
}

// The timer is stopped first so no tick runs during teardown. An unfinished conversion is
// discarded so its partial file goes away.
CQvoMakerDlg::~CQvoMakerDlg() {
  m_timer.stop();
  m_graph->Stop();
  if (m_converting) m_conversion.Discard();
}

int CQvoMakerDlg::exec() {
  if (!m_opened) {
    ShowMessageBox(kCannotPlay, kMessageTitle, MB_OK | MB_ICONSTOP);
    setResult(Rejected);
    return Rejected;
  }
  return QDialog::exec();
}

std::int64_t CQvoMakerDlg::Position() const { return m_graph->Position(); }

// For a width of 400, the track runs from x 10 to 389 (380 pixels wide) and from y 5 to 13. That
// leaves a travel area of 373 pixels.
QRect CQvoMakerDlg::TrackRect() const { return QRect(QPoint(10, 5), QPoint(width() - 10 - 1, 14 - 1)); }

void CQvoMakerDlg::OnCommand(int id) {
  // Without a possible conversion, only the output button does anything.
  if (!m_canConvert && id != kOutput) return;
  switch (id) {
    case kPlay: Play(); break;
    case kPause: Pause(); break;
    case kStop: StopPlaying(); break;
    case kForward: {
      // The target is capped at the duration, and the step is skipped entirely if it would pass
      // the end point. Example: at 0 with the end point at 5 s, the target of 10 s (100000000)
      // exceeds 50000000, so nothing moves.
      const std::int64_t target = std::min(Position() + kStep, m_duration);
      if (target <= m_endPoint) SeekTo(target);
      break;
    }
    case kBack: SeekTo(std::max<std::int64_t>(Position() - kStep, 0)); break;
    case kEndPoint: SetEndPointHere(); break;
    case kOk: Convert(); break;
    case kOutput: ChooseOutput(); break;
    default: break;
  }
}

void CQvoMakerDlg::Play() {
  // Playing from at or past the end point is refused.
  if (m_converting || Position() >= m_endPoint) return;
  m_graph->Run();
  m_playing = true;
  m_timer.start();
}

void CQvoMakerDlg::Pause() {
  if (m_converting) return;
  m_playing = false;
  // The timer keeps running. Its next tick sees m_playing false and does not restart it.
  m_graph->Pause();
}

void CQvoMakerDlg::StopPlaying() {
  if (m_converting) return;
  m_playing = false;
  m_timer.stop();
  // The graph is paused rather than stopped, then rewound to 0 with the marker redrawn.
  m_graph->Pause();
  SeekTo(0);
}

bool CQvoMakerDlg::SeekTo(std::int64_t position) {
  // Refused during a conversion. Also false when the graph refuses the position.
  if (m_converting || !m_graph->Seek(position)) return false;
  UpdateMarker();
  return true;
}

void CQvoMakerDlg::SetEndPointHere() {
  if (m_converting) return;
  m_endPoint = Position();
  const int area = TrackRect().width() - 7;
  // Reachable only when m_canConvert is set, which requires a duration above 0. Example: with a
  // duration of 60 s, an end point of 30 s and an area of 373, the marker lands at x 186.
  m_endMarkerX = std::min(static_cast<int>(static_cast<double>(m_endPoint) / m_duration * area), area);
  update();
}

void CQvoMakerDlg::ClickTrack(int x) {
  if (!m_canConvert || m_converting) return;
  const QRect track = TrackRect();
  // The 2-pixel inset matches where paintEvent draws the marker. Example: x = 10 + 2 + 186 = 198
  // gives ratio 0.5, which is 30 s of 60.
  const double ratio = static_cast<double>(std::max(0, x - track.left() - 2)) / (track.width() - 7);
  const auto target = std::min(static_cast<std::int64_t>(ratio * static_cast<double>(m_duration)), m_duration);
  // While playing, a click past the end point is ignored. When paused or stopped, it is allowed.
  if (m_playing && target > m_endPoint) return;
  SeekTo(target);
}

void CQvoMakerDlg::Convert() {
  // A second OK while converting changes nothing.
  if (m_converting) return;
  const std::int64_t start = Position();
  // A quota of zero means nothing to capture, so OK then does nothing and shows nothing.
  const int quota = CQvoConversion::BlockQuota(start, m_endPoint);
  if (quota == 0) return;
  if (!m_conversion.Begin(m_output, quota)) {
    ShowMessageBox(kCannotWrite, kMessageTitle, MB_OK | MB_ICONSTOP);
    return;
  }
  // Seeking to where the graph is joins its threads, so the callback is
  // emptied while nothing calls it.
  m_graph->Seek(start);
  m_callback.Reset();
  // The writer is attached only after the reset, so the captured sound from start onward goes into
  // the conversion.
  m_callback.SetWriter(&m_conversion);
  m_converting = true;
  // OK stays disabled until the conversion is abandoned or its commit fails. A successful commit
  // closes the dialog.
  m_buttons->Button(kOk)->Disable();
  m_graph->Run();
  m_playing = true;
  m_timer.start();
}

void CQvoMakerDlg::OnTimer() {
  if (m_converting) {
    // A write failure ends the capture at once. Otherwise the block quota or the end of the stream
    // ends it; the end point is not checked here.
    if (m_conversion.WriteFailed()) {
      AbandonConversion();
      ShowMessageBox(kCannotWrite, kMessageTitle, MB_OK | MB_ICONSTOP);
    } else if (m_conversion.QuotaReached() || m_graph->IsEndOfStream()) {
      FinishConversion();
    } else {
      UpdateMarker();
      m_timer.start();
    }
    return;
  }
  // Outside a conversion, reaching the end point or the end of the stream pauses playback.
  if (Position() < m_endPoint && !m_graph->IsEndOfStream()) {
    UpdateMarker();
    if (m_playing) m_timer.start();
    return;
  }
  Pause();
}

void CQvoMakerDlg::FinishConversion() {
  m_timer.stop();
  // The graph is stopped and the writer detached before Commit, so no callback writes while the
  // file is finished.
  m_graph->Stop();
  m_callback.SetWriter(nullptr);
  m_converting = false;
  m_playing = false;
  // A failed commit keeps the dialog open with OK enabled again. Success closes it as Accepted.
  if (!m_conversion.Commit()) {
    m_buttons->Button(kOk)->Enable();
    ShowMessageBox(kCannotWrite, kMessageTitle, MB_OK | MB_ICONSTOP);
    return;
  }
  done(Accepted);
}

void CQvoMakerDlg::AbandonConversion() {
  m_timer.stop();
  m_graph->Stop();
  m_callback.SetWriter(nullptr);
  m_conversion.Discard();
  m_converting = false;
  m_playing = false;
  m_buttons->Button(kOk)->Enable();
  UpdateMarker();
}

// Closing during a conversion abandons it first, so its output is discarded.
void CQvoMakerDlg::reject() {
  if (m_converting) AbandonConversion();
  QDialog::reject();
}

void CQvoMakerDlg::ChooseOutput() {
  if (m_converting) return;
  FileDialogRequest request;
  request.save = true;
  request.filter = kOutputFilter;
  request.defaultExtension = "qvo";
  request.fileName = "*.qvo";
  request.folder = TongFolderOf(m_folders, kTongAudioFolder);
  const std::optional<std::string> chosen = ShowFileDialog(request);
  // A cancelled dialog keeps the previous output path.
  if (!chosen) return;
  m_output = *chosen;
  update();
}

void CQvoMakerDlg::UpdateMarker() {
  const int area = TrackRect().width() - 7;
  const std::int64_t position = Position();
  // A duration of zero gives 0, avoiding a division by zero. Otherwise the value is clamped to 0
  // through the area.
  m_markerX = m_duration > 0 ? std::clamp(static_cast<int>(static_cast<double>(position) / m_duration * area), 0, area) : 0;
  update();
}

void CQvoMakerDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FromColorRef(kPanelColour));
  const QRect track = TrackRect();
  painter.setPen(Qt::darkGray);
  painter.setBrush(Qt::white);
  painter.drawRect(track);
  const QImage marker = SkinBitmap(kMarkerPicture, QSize(kMarkerSide, kMarkerSide));
  // The marker and the red end line share the 2-pixel inset from the track's left edge.
  painter.drawImage(track.left() + 2 + m_markerX, track.top() + 1, marker);
  painter.setPen(Qt::red);
  painter.drawLine(track.left() + 2 + m_endMarkerX, track.top(), track.left() + 2 + m_endMarkerX, track.bottom());
  painter.setFont(KoreanUiFont());
  painter.setPen(Qt::black);
  // With kButtonTop at 110, the three text rows sit at y 30, 50 and 70.
  const int textTop = kButtonTop - 40 - 40;
  painter.drawText(QRect(10, textTop, width() - 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("메디아파일:%1").arg(QString::fromStdString(m_source)));
  painter.drawText(QRect(10, textTop + 20, width() - 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("오디오파일:%1").arg(QString::fromStdString(m_source)));
  // Only the file name of the output is shown, not its folder.
  painter.drawText(QRect(10, textTop + 40, width() - 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("저장파일:%1").arg(QString::fromStdString(paths::FileNameOf(m_output))));
}

void CQvoMakerDlg::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The hit area reaches 2 pixels above and below the track. The base class still gets the press.
  if (TrackRect().adjusted(0, -2, 0, 2).contains(at)) ClickTrack(at.x());
  QDialog::mousePressEvent(event);
}

void CQvoMakerDlg::customEvent(QEvent* event) {
  if (event->type() == CUserMessageEvent::Type()) {
    const auto* message = static_cast<const CUserMessageEvent*>(event);
    // The hover message carries the button id in WParam. Handled user messages do not reach the
    // base class.
    if (message->Message() == kMsgHoverHelp) m_buttons->ShowHelp(static_cast<int>(message->WParam()));
    return;
  }
  QDialog::customEvent(event);
}
