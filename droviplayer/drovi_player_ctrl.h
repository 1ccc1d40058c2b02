#pragma once
// The web movie player control a page's OBJECT tag makes: a widget of the
// movie's width and its height plus the 12-pixel bar, with the script methods
// behind its dispatch interface.
//
// At creation it checks the decoders and that Drovi is installed, fetches
// the protection page on a worker when Protect is 1, reads the link table and
// starts the engine (downloading first for Web 1). Engine events arrive on
// the engine's threads and are posted to the UI thread; the bar is redrawn
// every 500 ms and the picture whenever the engine shows a new one.
#include <QCursor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "droviplayer/player_bar_layout.h"
#include "droviplayer/player_ctrl_services.h"
#include "droviplayer/player_dispatch.h"
#include "droviplayer/player_interfaces.h"
#include "droviplayer/player_links.h"
#include "droviplayer/player_properties.h"
#include "droviplayer/qmv_sound_output.h"
#include "platform/sdl_audio_output.h"

class CFullScreenDlg;
class CQmvPlayer;

class CDroviPlayerCtrl final : public QWidget, public IPlayerControl, private IDroviPlayerMethods {
  Q_OBJECT

 public:
  // The height of the bar below the picture.
  static constexpr int kBarHeight = kPlayerBarHeight;
  // The period of the bar's redraw and of the install check.
  static constexpr int kTimerMs = 500;

  CDroviPlayerCtrl(QWidget* parent, const IPropertyBag& bag, IControlSite* site,
                   PlayerCtrlServices services = DefaultPlayerCtrlServices());
  ~CDroviPlayerCtrl() override;

  const PlayerProperties& Properties() const { return m_properties; }

  // IPlayerControl
  QWidget* Widget() override { return this; }
  IDispatchTarget* Dispatch() override { return &m_dispatch; }
  void Destroy() override;

  // What the control is doing, for its host and its tests.
  bool Installed() const { return m_installed; }
  bool Failed() const { return m_failed; }
  // The fetch thread is joined when its page is taken on the UI thread.
  bool Fetching() const { return m_fetch.joinable(); }
  bool Playing() const { return m_playing; }
  bool FullScreenShown() const { return m_fullScreen; }
  bool PictureShown() const { return m_pictureShown; }
  bool HasPlayer() const { return m_player != nullptr; }
  const std::string& StatusText() const { return m_statusText; }
  // The address the engine plays (the protection page's movie with Protect 1).
  const std::string& MovieAddress() const { return m_movieAddress; }
  // The cache file of a web movie; empty otherwise.
  std::string CacheFile() const;
  const CPlayerBarLayout& Layout() const { return m_layout; }
  // The full-screen window, made hidden at creation.
  CFullScreenDlg* FullScreenWindow() const { return m_fullScreenDlg.get(); }
  int VolumeLevel() const { return m_volumeLevel; }
  std::uint32_t IndexedChunks() const { return m_indexed.load(); }
  std::uint32_t TotalChunks() const { return m_total.load(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // IDroviPlayerMethods; without a player every method does nothing and
  // returns 0.
  long GetTakeTotal() override;
  void Play() override;
  void Pause() override;
  void SetPos(long pos) override;
  long GetTotalTime() override;
  long GetCurrentPos() override;
  void FullScreen() override;
  void ShowSubNail() override;
  void SoundOff() override;
  void SoundOn() override;

  // Creation, in its steps.
  void StartProtectionFetch();
  void OnProtectionPage(const PageFetchResult& result);
  void FinishCreation();
  void OnInstallTick();
  void OnSetupTick();
  void SetUpAndStart();
  bool StartPlayer();
  bool OpenSoundOutput();
  void Fail(const std::string& text);

  // Engine events, on the UI thread.
  void OnFirstPicture();
  void OnNewPicture();
  void OnEnded();
  void OnNotPlayable();

  // Timer 1: fires the due links and schedules the bar's redraw.
  void OnBarTick();
  void FireDueLinks();
  void TogglePlay();
  void SeekTo(std::uint32_t chunkIndex);
  void SetVolumeStep(int step);
  std::int64_t CurrentChunk() const;
  QImage CurrentPicture() const;
  void PaintMessage(const std::string& text);

  // The windows the control opens.
  void CreateFullScreen();
  void DestroyFullScreen();
  void EnterFullScreen();
  void LeaveFullScreen();
  void OnFullScreenLeft();
  void OpenTagDialog();
  void OpenThumbnailStrip();

  // Posts fn to the UI thread; it runs only while the control lives.
  void PostToControl(std::function<void()> fn);

  PlayerProperties m_properties;
  IControlSite* m_site;
  CPlayerDispatch m_dispatch;
  PlayerCtrlServices m_services;
  CPlayerBarLayout m_layout;
  CPlayerLinks m_links;
  // Shared with everything posted to the UI thread; false once destruction began.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

  bool m_installed = false;
  bool m_failed = false;
  bool m_setUp = false;
  bool m_playing = false;
  bool m_fullScreen = false;
  bool m_pictureShown = false;
  int m_volumeLevel = kPlayerVolumeLevels;
  std::string m_statusText;
  std::string m_movieAddress;

  QTimer m_barTimer;      // timer 1
  QTimer m_installTimer;  // timer 2
  QTimer m_setupTimer;    // timer 3
  QImage m_barBackground;
  QCursor m_handCursor;

  std::atomic<std::uint32_t> m_indexed{0};
  std::atomic<std::uint32_t> m_total{0};
  std::atomic<bool> m_pictureDirty{false};

  CSdlAudioOutput m_sdl;
  std::unique_ptr<CSdlQmvSoundOutput> m_sdlOutput;
  std::unique_ptr<IPlayerDownload> m_download;
  std::unique_ptr<CQmvPlayer> m_player;
  std::unique_ptr<CFullScreenDlg> m_fullScreenDlg;
  std::jthread m_fetch;
};
