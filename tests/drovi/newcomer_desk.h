#pragma once
// Drovi's main window as a newcomer meets it, for the tests that look at it
// on a real X server: a home of the test's own with the settings key, the
// software folder and its help pages; no cameras and no microphone; every box
// recorded.
#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <string>

#include "drovi/app/capture_devices.h"
#include "drovi/app/drovi_app.h"
#include "drovi/app/main_dlg.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"

class CNewcomerDesk {
 public:
  CNewcomerDesk() : m_previous(SetCaptureDeviceFactory({nullptr, nullptr})) {
    m_home.WriteUserStore("[Software\\drovi]\ndata=" + m_home.Root() + "data\nsoftware=" + Software() + "\n");
    InstallHelpPages(Software());
    m_app.LoadFolderSettings();
    m_main = std::make_unique<CMainDlg>();
    m_main->move(0, 0);
    m_main->show();
    (void)QTest::qWaitForWindowExposed(m_main.get());
  }
  ~CNewcomerDesk() {
    m_main.reset();
    SetCaptureDeviceFactory(m_previous);
  }
  CNewcomerDesk(const CNewcomerDesk&) = delete;
  CNewcomerDesk& operator=(const CNewcomerDesk&) = delete;

  std::string Software() const { return m_home.Root() + "software/"; }
  CMainDlg& Main() { return *m_main; }
  CMessageBoxRecorder& Boxes() { return m_boxes; }

 private:
  CIsolatedHome m_home;
  CMessageBoxRecorder m_boxes;
  CaptureDeviceFactory m_previous;
  CDroviApp m_app;
  std::unique_ptr<CMainDlg> m_main;
};
