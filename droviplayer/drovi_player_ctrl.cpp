/*
 * Plays a movie as a widget inside a host page, with a control bar under the picture. Creation
 * runs in steps. It reads the properties and checks the decoders, then may fetch a protection page
 * on a worker thread. Until the player is installed, timers poll for it, and SetUpAndStart then
 * builds the sound output, the optional download and the CQmvPlayer. Engine callbacks only store
 * atomic counters or post work to the control through PostToControl, where a shared alive flag
 * drops anything arriving after destruction starts. Playback positions are counted in sound
 * chunks, which the dispatch methods convert to and from seconds.
 */
#include "droviplayer/drovi_player_ctrl.h"

#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

#include "droviplayer/dib_rows_image.h"
#include "droviplayer/full_screen_dlg.h"
#include "droviplayer/install_check.h"
#include "droviplayer/object_tag_dlg.h"
#include "droviplayer/player_ctrl_bar_painter.h"
#include "droviplayer/player_ctrl_texts.h"
#include "droviplayer/protection_page.h"
#include "droviplayer/qmv_player.h"
#include "droviplayer/thumbnail_dlg.h"
#include "media/qmv_stream_download_progress.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/queued_hand_over.h"
#include "widgets/skin_bitmaps.h"

namespace {

// 0.25 s a chunk, run at 0.97 of real time, as the page's script counts.
constexpr double kSecondsPerChunk = 0.25 * 0.97;

QString QtText(const std::string& text) {
  QString out = QString::fromStdString(text);
  // Turns CRLF into LF so each line break is drawn once.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

// The hand of the skin set, its page grey made transparent; the fingertip
// is the hot spot.
QCursor HandCursor() {
  // Only pixels of exactly this colour become transparent through the mask.
  static const QColor kTransparentGrey(0xD4, 0xD8, 0xDC);
  const QImage image = SkinBitmap(ESkinProgram::kDroviPlayer, kHandCursor, QSize(32, 32));
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(kTransparentGrey.rgb(), Qt::MaskInColor)));
  return QCursor(pixmap, 7, 1);
}

}  // namespace

CDroviPlayerCtrl::CDroviPlayerCtrl(QWidget* parent, const IPropertyBag& bag, IControlSite* site,
                                   PlayerCtrlServices services)
    : QWidget(parent),
      m_properties(ReadPlayerProperties(bag)),
      m_site(site),
      m_dispatch(static_cast<IDroviPlayerMethods&>(*this)),
      m_services(std::move(services)),
      m_layout(static_cast<int>(m_properties.width), static_cast<int>(m_properties.height)),
      m_links(m_properties.link, m_properties.linkNum),
      m_movieAddress(m_properties.src) {
  // The picture height plus the control bar below it.
  setFixedSize(static_cast<int>(m_properties.width), static_cast<int>(m_properties.height) + kBarHeight);
  setMouseTracking(true);
  m_handCursor = HandCursor();
  setFocusPolicy(Qt::ClickFocus);
  for (QTimer* timer : {&m_barTimer, &m_installTimer, &m_setupTimer}) timer->setInterval(kTimerMs);
  // The setup timer opens the setup page once; the install timer keeps polling.
  m_setupTimer.setSingleShot(true);
  connect(&m_barTimer, &QTimer::timeout, this, [this] { OnBarTick(); });
  connect(&m_installTimer, &QTimer::timeout, this, [this] { OnInstallTick(); });
  connect(&m_setupTimer, &QTimer::timeout, this, [this] { OnSetupTick(); });

  // A missing decoder check counts as no decoders. Creation still goes on, so the message can be
  // painted.
  if (!m_services.decodersInstalled || !m_services.decodersInstalled()) Fail(kPlayerNoDecoderText);
  CreateFullScreen();
  m_installed = DroviInstalled();
  // A control that already failed fetches nothing: a good page would clear
  // the failure.
  if (m_properties.protect == 1 && !m_failed) {
    StartProtectionFetch();
    return;
  }
  FinishCreation();
}

CDroviPlayerCtrl::~CDroviPlayerCtrl() {
  *m_alive = false;
  m_barTimer.stop();
  m_installTimer.stop();
  m_setupTimer.stop();
  // The fetch thread captures this, so it is stopped and joined before any member goes.
  if (m_fetch.joinable()) {
    m_fetch.request_stop();
    m_fetch.join();
  }
  DestroyFullScreen();
  // The player is closed and released before m_sdlOutput and m_sdl, which it was given as its
  // sound output.
  if (m_player) m_player->Close();
  if (m_download) m_download->Stop();
  m_player.reset();
  m_download.reset();
  m_sdlOutput.reset();
  m_sdl.Close();
}

// The control lives on the heap and ends itself at the host's request.
void CDroviPlayerCtrl::Destroy() { delete this; }

std::string CDroviPlayerCtrl::CacheFile() const { return m_download ? m_download->CacheFile() : std::string(); }

// Queued on the control itself rather than on the application: the events
// still pending when the control goes are dropped with it, before the host
// may unload this library. Every worker that posts is joined before the
// QObject part of the control is destroyed.
void CDroviPlayerCtrl::PostToControl(std::function<void()> fn) {
  QMetaObject::invokeMethod(
      this,
      [alive = m_alive, fn = std::move(fn), handOver = CQueuedHandOver()] {
        handOver.Arrived();
        // The alive flag is shared by value, so the check still works once the control's
        // destructor has run.
        if (*alive) fn();
      },
      Qt::QueuedConnection);
}

// Playback stops, paintEvent shows the text instead of the picture, and Play refuses while
// m_failed is set.
void CDroviPlayerCtrl::Fail(const std::string& text) {
  m_failed = true;
  m_statusText = text;
  m_playing = false;
  update();
}

// ---- creation -------------------------------------------------------------

void CDroviPlayerCtrl::StartProtectionFetch() {
  ProtectionPageFetch fetch = m_services.fetchPage;
  // An injected fetch takes precedence over the built-in one.
  if (!fetch) fetch = FetchProtectionPage;
  m_fetch = std::jthread([this, fetch = std::move(fetch), url = m_properties.src](std::stop_token stop) {
    PageFetchResult result = fetch(url, stop);
    // A stop means the destructor is joining; posting would reach a control that is going.
    if (stop.stop_requested()) return;
    PostToControl([this, result = std::move(result)] { OnProtectionPage(result); });
  });
}

void CDroviPlayerCtrl::OnProtectionPage(const PageFetchResult& result) {
  // The worker has finished posting, so this join returns at once and frees the thread.
  if (m_fetch.joinable()) m_fetch.join();
  if (!result.found) {
    Fail(kMovieNotFoundText);
    // Shown here, on the UI thread, rather than queued, so no box is left
    // pending for a library the host may unload; the host may end the
    // control while the box is up.
    const QPointer<CDroviPlayerCtrl> self(this);
    // The error text is cut to 1024 characters.
    ShowMessageBox(result.error.substr(0, 1024));
    if (!self) return;
  } else {
    const ProtectionPage page = ParseProtectionPage(result.body);
    if (page.failed) {
      Fail(page.statusText);
    } else {
      m_movieAddress = page.src;
      m_failed = false;
    }
  }
  FinishCreation();
}

void CDroviPlayerCtrl::FinishCreation() {
  // Installed and not failed: start now. Not installed: poll, offer the setup page, and paint the
  // not-installed message meanwhile.
  if (m_installed) {
    if (m_failed) return;
    SetUpAndStart();
    return;
  }
  m_setupTimer.start();
  m_installTimer.start();
  update();
}

void CDroviPlayerCtrl::OnInstallTick() {
  m_installed = DroviInstalled();
  if (!m_installed) return;
  m_installTimer.stop();
  // A failure recorded while waiting for the install keeps the player from starting.
  if (!m_failed) SetUpAndStart();
  update();
}

void CDroviPlayerCtrl::OnSetupTick() { OpenOnDesktop(DroviSetupAddress()); }

void CDroviPlayerCtrl::SetUpAndStart() {
  // Runs once, however many paths reach it.
  if (m_setUp) return;
  m_setUp = true;
  // Starts at the top volume level.
  m_volumeLevel = kPlayerVolumeLevels;
  m_indexed = 0;
  m_total = 0;
  m_playing = false;
  m_fullScreen = false;
  m_barBackground = PaintPlayerBarBackground(m_layout);
  update();
  // The bar only ticks when a player exists.
  if (StartPlayer()) m_barTimer.start();
}

bool CDroviPlayerCtrl::OpenSoundOutput() {
  // An injected output means no SDL device is opened.
  if (m_services.output) return true;
  if (!m_sdl.Open(48000, 2)) return false;
  m_sdlOutput = std::make_unique<CSdlQmvSoundOutput>(m_sdl);
  return true;
}

bool CDroviPlayerCtrl::StartPlayer() {
  if (!OpenSoundOutput()) {
    Fail(kPlayerNoSoundDeviceText);
    return false;
  }
  const bool web = m_properties.web == 1;
  if (web) {
    // A web movie must be downloaded; a missing factory or download counts as movie not found.
    if (m_services.makeDownload) m_download = m_services.makeDownload(m_movieAddress);
    if (!m_download) {
      Fail(kMovieNotFoundText);
      return false;
    }
  }
  QmvPlayerParts parts;
  parts.decoders = InstalledAviVideoDecoder();
  parts.output = m_services.output ? m_services.output : m_sdlOutput.get();
  parts.clock = m_services.clock ? m_services.clock : &SteadyClock();
  parts.pauseMark = PlayerPauseMark();
  parts.subnail = m_properties.subnail;  // the engine takes F / (Subnail + 1) frames apart
  parts.events.progress = [this](std::uint32_t reached, std::uint32_t total) {
    // Stored atomically, because paintEvent, seeking and the dispatch methods read these values on
    // the UI thread.
    m_total.store(PlayerShownTotal(total, reached));
    m_indexed.store(reached);
  };
  parts.events.firstPicture = [this] { PostToControl([this] { OnFirstPicture(); }); };
  parts.events.newPicture = [this] {
    // The flag merges bursts: if three pictures arrive before the UI runs, only one OnNewPicture
    // is queued.
    if (!m_pictureDirty.exchange(true)) PostToControl([this] { OnNewPicture(); });
  };
  parts.events.ended = [this] { PostToControl([this] { OnEnded(); }); };
  parts.events.notPlayable = [this] { PostToControl([this] { OnNotPlayable(); }); };
  m_player = std::make_unique<CQmvPlayer>(std::move(parts));
  if (web) {
    // The download starts only after the player exists. The player then reads the cache file
    // through the download's progress.
    if (!m_download->Start()) {
      Fail(kMovieNotFoundText);
      return false;
    }
    m_player->StartWeb(m_download->CacheFile(), m_download->Progress());
  } else {
    m_player->StartLocal(m_movieAddress);
  }
  return true;
}

// ---- engine events --------------------------------------------------------

void CDroviPlayerCtrl::OnFirstPicture() {
  m_pictureShown = true;
  // The full-screen window is sized to the picture as soon as the first picture gives its size.
  if (m_fullScreenDlg && m_player) m_fullScreenDlg->Fit(m_player->PictureWidth(), m_player->PictureHeight());
  update();
}

void CDroviPlayerCtrl::OnNewPicture() {
  // Cleared first, so a picture arriving after this point posts again.
  m_pictureDirty = false;
  // In full screen the picture goes to that window; otherwise only the picture area repaints.
  if (m_fullScreen && m_fullScreenDlg)
    m_fullScreenDlg->SetPicture(CurrentPicture());
  else
    update(0, 0, m_layout.Width(), m_layout.Height());
}

void CDroviPlayerCtrl::OnEnded() {
  m_playing = false;
  update();
}

void CDroviPlayerCtrl::OnNotPlayable() {
  const bool downloadFailed =
      m_download && m_download->Progress().CurrentState() == CDownloadProgress::State::kFailed;
  // Nothing more of a rejected movie is fetched, and its copy goes at once.
  if (m_download) m_download->Stop();
  Fail(downloadFailed ? kMovieNotFoundText : kPlayerDamagedMovieText);
}

// ---- the bar --------------------------------------------------------------

std::int64_t CDroviPlayerCtrl::CurrentChunk() const { return m_player ? m_player->CurrentSoundChunk() : -1; }

void CDroviPlayerCtrl::OnBarTick() {
  if (m_playing) FireDueLinks();
  // A negative chunk, which is always the case without a player, ends full screen.
  if (m_fullScreen && CurrentChunk() < 0) LeaveFullScreen();
  // Each tick repaints only the bar.
  update(0, m_layout.Height(), m_layout.Width(), kBarHeight);
}

void CDroviPlayerCtrl::FireDueLinks() {
  // Each link the links list reports due at the current chunk becomes a script call to the host,
  // carrying the link's seconds.
  for (const PlayerLink& link : m_links.TakeDue(CurrentChunk()))
    if (m_site) m_site->Navigate(EncodePlayerLinkCall(m_properties.linkScript, link.seconds));
}

QImage CDroviPlayerCtrl::CurrentPicture() const {
  if (!m_player) return QImage();
  const int w = m_player->PictureWidth();
  const int h = m_player->PictureHeight();
  return TopDownImageOfDibRows(m_player->Picture(), w, h);
}

void CDroviPlayerCtrl::PaintMessage(const std::string& text) {
  QPainter painter(this);
  // The message covers the picture area and leaves the bar strip alone.
  const QRect box(0, 0, width(), height() - kBarHeight);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  painter.drawText(box.adjusted(0, 30, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QtText(text));
}

void CDroviPlayerCtrl::paintEvent(QPaintEvent*) {
  // Not being installed takes priority over any failure text.
  if (!m_installed) return PaintMessage(kPlayerNotInstalledText);
  if (m_failed) return PaintMessage(m_statusText);
  QPainter painter(this);
  const QRect picture(0, 0, m_layout.Width(), m_layout.Height());
  // The picture area stays black until the first picture arrives.
  const QImage image = m_pictureShown ? CurrentPicture() : QImage();
  if (image.isNull())
    painter.fillRect(picture, Qt::black);
  else
    painter.drawImage(picture, image);
  // The bar is drawn only once SetUpAndStart has painted its background.
  if (m_barBackground.isNull()) return;
  PlayerBarState state;
  state.playing = m_playing;
  state.indexed = m_indexed.load();
  state.total = m_total.load();
  state.current = CurrentChunk();
  state.volumeLevel = m_volumeLevel;
  painter.drawImage(0, m_layout.Height(), PaintPlayerBar(m_layout, m_barBackground, state));
}

// ---- input ----------------------------------------------------------------

void CDroviPlayerCtrl::TogglePlay() {
  if (m_playing)
    Pause();
  else
    Play();
}

void CDroviPlayerCtrl::SeekTo(std::uint32_t chunkIndex) {
  if (!m_player) return;
  // The engine gets the index plus one, while links rewind to the zero-based index; SeekTo(41)
  // calls Seek(42).
  m_player->Seek(chunkIndex + 1);
  m_links.Seeked(chunkIndex);
  update();
}

void CDroviPlayerCtrl::SetVolumeStep(int step) {
  // The level runs opposite to the step: step 0 gives the full level.
  m_volumeLevel = kPlayerVolumeLevels - step;
  if (m_player) m_player->SetVolume(PlayerVolumeForStep(step));
  update(0, m_layout.Height(), m_layout.Width(), kBarHeight);
}

void CDroviPlayerCtrl::mousePressEvent(QMouseEvent* event) {
  // Other buttons, and any click before installation, go to the default handling.
  if (event->button() != Qt::LeftButton || !m_installed) return QWidget::mousePressEvent(event);
  // In full screen, any left click only leaves it.
  if (m_fullScreen) return LeaveFullScreen();
  const QPoint at = event->position().toPoint();
  switch (m_layout.ClickArea(at.x(), at.y())) {
    case EPlayerArea::kTopBand:
      OpenOnDesktop(PlayerHomePage());
      return;
    case EPlayerArea::kTag:
      if (m_properties.take == 1) OpenTagDialog();
      return;
    case EPlayerArea::kThumbnails:
      OpenThumbnailStrip();
      return;
    case EPlayerArea::kVolume:
      SetVolumeStep(m_layout.VolumeStep(at.x()));
      return;
    case EPlayerArea::kFullScreen:
      FullScreen();
      return;
    case EPlayerArea::kSeek:
      // Seeks only when the layout finds a target for that x.
      if (const auto target = m_layout.SeekTarget(at.x(), m_total.load(), m_indexed.load())) SeekTo(*target);
      return;
    case EPlayerArea::kPicture:
    case EPlayerArea::kPlay:
      // This breaks rather than returns, so the base handler also sees the click.
      TogglePlay();
      break;
    case EPlayerArea::kNone:
      break;
  }
  QWidget::mousePressEvent(event);
}

void CDroviPlayerCtrl::mouseMoveEvent(QMouseEvent* event) {
  if (!m_installed) return;
  const QPoint at = event->position().toPoint();
  if (m_layout.HandCursorAt(at.x(), at.y(), m_playing, m_properties.take == 1))
    setCursor(m_handCursor);
  else
    setCursor(Qt::ArrowCursor);
  QWidget::mouseMoveEvent(event);
}

void CDroviPlayerCtrl::keyPressEvent(QKeyEvent* event) {
  // Any key leaves full screen, and every key is consumed.
  if (m_fullScreen) LeaveFullScreen();
  event->accept();
}

// ---- dispatch -------------------------------------------------------------

long CDroviPlayerCtrl::GetTakeTotal() {
  const std::uint32_t total = m_total.load();
  if (!m_player || total == 0) return 0;
  // Percentage of sound sent: 50 of 200 chunks gives 25.
  return static_cast<long>(static_cast<double>(m_player->SoundSent()) / total * 100.0);
}

void CDroviPlayerCtrl::Play() {
  // A failed control never starts playing.
  if (!m_player || m_playing || m_failed) return;
  m_player->Play();
  m_playing = true;
  update();
}

void CDroviPlayerCtrl::Pause() {
  if (!m_player || !m_playing) return;
  m_player->Pause();
  m_playing = false;
  update();
}

void CDroviPlayerCtrl::SetPos(long pos) {
  if (!m_player || pos < 0) return;
  // Seconds to chunks, the inverse of kSecondsPerChunk: 10 s becomes 41.24, truncated to chunk 41.
  const double chunk = std::trunc(static_cast<double>(pos) * 4.0 / 0.97);
  // Positions beyond the 32-bit chunk range are ignored.
  if (chunk >= static_cast<double>(UINT32_MAX)) return;
  SeekTo(static_cast<std::uint32_t>(chunk));
}

long CDroviPlayerCtrl::GetTotalTime() {
  if (!m_player) return 0;
  // For example, 400 chunks × 0.2425 gives 97 seconds.
  return static_cast<long>(m_total.load() * kSecondsPerChunk);
}

long CDroviPlayerCtrl::GetCurrentPos() {
  if (!m_player) return 0;
  return static_cast<long>(static_cast<double>(CurrentChunk()) * kSecondsPerChunk);
}

void CDroviPlayerCtrl::FullScreen() {
  // Full screen opens only while playing.
  if (!m_player || !m_playing || m_fullScreen) return;
  EnterFullScreen();
}

void CDroviPlayerCtrl::ShowSubNail() {
  if (!m_player) return;
  OpenThumbnailStrip();
}

void CDroviPlayerCtrl::SoundOff() {
  if (m_player) m_player->SetVolume(0);
}

void CDroviPlayerCtrl::SoundOn() {
  if (m_player) m_player->SetVolume(0xFFFF);
}

// ---- windows --------------------------------------------------------------

void CDroviPlayerCtrl::CreateFullScreen() {
  // The window reports when it closes itself, so m_fullScreen is cleared.
  m_fullScreenDlg = std::make_unique<CFullScreenDlg>(this, [this] { OnFullScreenLeft(); });
}

void CDroviPlayerCtrl::DestroyFullScreen() { m_fullScreenDlg.reset(); }

void CDroviPlayerCtrl::EnterFullScreen() {
  if (!m_fullScreenDlg) return;
  m_fullScreen = true;
  m_fullScreenDlg->SetPicture(CurrentPicture());
  m_fullScreenDlg->Enter();
}

void CDroviPlayerCtrl::LeaveFullScreen() {
  if (m_fullScreenDlg) m_fullScreenDlg->Leave();
  // Called directly too, so the flag clears even without the window.
  OnFullScreenLeft();
}

void CDroviPlayerCtrl::OnFullScreenLeft() {
  m_fullScreen = false;
  update();
}

void CDroviPlayerCtrl::OpenTagDialog() {
  CObjectTagDlg dialog(this, m_properties);
  // Modal; the control waits until the dialog closes.
  dialog.exec();
}

void CDroviPlayerCtrl::OpenThumbnailStrip() {
  if (!m_player) return;
  CThumbnailDlg dialog(this, m_player->Thumbnails().Snapshot(), [this](std::uint32_t soundCount) {
    // The strip counts sounds from 1, so 5 seeks to chunk index 4; a count of 0 is ignored.
    if (soundCount > 0) SeekTo(soundCount - 1);
  });
  dialog.exec();
}
