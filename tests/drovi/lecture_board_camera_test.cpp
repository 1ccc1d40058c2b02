// The lecture page's camera and board controls in the real main window
// (offscreen) with two lavfi cameras, a red one and a blue one: "캠사용",
// "캠둥글게", "캠전환", the camera size and position combos and the board size
// reach the whiteboard window's overlay and the board model it records from.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QImage>

#include <memory>
#include <optional>
#include <string>

#include "drovi/pages/cam_overlay_dlg.h"
#include "drovi/app/capture_devices.h"
#include "drovi/app/drovi_app.h"
#include "drovi/pages/lecture/lecture_page_texts.h"
#include "drovi/pages/lecture/lecture_recorder_dlg.h"
#include "drovi/app/main_dlg.h"
#include "drovi/whiteboard/board_model.h"
#include "drovi/pages/whiteboard/whiteboard_dlg.h"
#include "media/mic_capture.h"
#include "platform/capture_device.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/message_box_recorder.h"

namespace {

enum class EColour { kRed, kBlue, kOther };

// Only the centre pixel is sampled, with loose thresholds. A null image counts as kOther, so a
// wait keeps going until a picture arrives.
EColour ColourAtCentre(const QImage& picture) {
  if (picture.isNull()) return EColour::kOther;
  const QColor colour = picture.pixelColor(picture.width() / 2, picture.height() / 2);
  if (colour.red() > 150 && colour.blue() < 100) return EColour::kRed;
  if (colour.blue() > 150 && colour.red() < 100) return EColour::kBlue;
  return EColour::kOther;
}

// Each test gets a main window whose camera list holds two lavfi colour sources at 10 frames a
// second. There is no microphone: the factory returns an empty pointer.
class LectureBoardCameraThreads : public ::testing::Test {
 protected:
  LectureBoardCameraThreads() {
    CaptureDeviceFactory factory;
    factory.makeCamera = [] {
      return MakeCaptureCamera(FixedCaptureDevices({LavfiCaptureDevice("red", "color=c=red:rate=10"),
                                                    LavfiCaptureDevice("blue", "color=c=blue:rate=10")}));
    };
    factory.openMicrophone = [] { return std::unique_ptr<CMicCapture>(); };
    // The factory in place before is kept so the destructor can put it back.
    m_previousDevices = SetCaptureDeviceFactory(std::move(factory));
    m_app.LoadFolderSettings();
    m_main = std::make_unique<CMainDlg>();
    m_main->show();
    m_main->ShowWhiteboardMode();
  }
  ~LectureBoardCameraThreads() override {
    // The main window is destroyed before the earlier factory is restored.
    m_main.reset();
    SetCaptureDeviceFactory(std::move(*m_previousDevices));
  }

  CLectureRecorderDlg& Page() { return *m_main->LectureRecorderPage(); }
  CWhiteboardDlg& Board() { return *m_main->Whiteboard(); }
  CBoardModel& Model() { return Board().Model(); }
  CCamOverlayDlg& Overlay() { return *Board().CamOverlay(); }

  void Click(int id) {
    // Controls are looked up by the lecture page's ids. The enabled check makes a disabled control
    // fail the test, since clicking a disabled button does nothing.
    auto* button = qobject_cast<QAbstractButton*>(Page().Control(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
  }
  // As a user's choice in the list: the index changes and the combo says so.
  void Choose(int id, int index) {
    auto* combo = qobject_cast<QComboBox*>(Page().Control(id));
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(index);
    // setCurrentIndex() alone does not emit activated(), which Qt emits only for user interaction,
    // so it is emitted here by hand.
    emit combo->activated(index);
  }
  bool WaitForColour(EColour colour) {
    // Events are processed for up to 20000 ms until the overlay's centre shows the colour. Returns
    // false on timeout.
    return ProcessEventsUntil([&] { return ColourAtCentre(Overlay().DisplayImage()) == colour; }, 20000);
  }

  CIsolatedHome m_home;
  CMessageBoxRecorder m_boxes;
  std::optional<CaptureDeviceFactory> m_previousDevices;
  CDroviApp m_app;
  std::unique_ptr<CMainDlg> m_main;
};

TEST_F(LectureBoardCameraThreads, CameraOnRoundAndSwitchReachTheOverlayAndTheRecordedBoard) {
  ASSERT_EQ(m_main->CameraCount(), 2);
  // Until the camera is switched on, the board model records no camera.
  EXPECT_FALSE(Model().CameraShown());

  Click(kLectureIdCameraOn);
  EXPECT_TRUE(Page().CameraOn());
  EXPECT_TRUE(Board().CameraShown());
  EXPECT_TRUE(Model().CameraShown());
  EXPECT_TRUE(Overlay().isVisible());
  ASSERT_TRUE(WaitForColour(EColour::kRed)) << "the first camera's picture in the overlay";
  // The board model's camera picture is filled from the overlay, so it stays empty until frames
  // have reached the overlay.
  EXPECT_TRUE(ProcessEventsUntil([&] { return !Model().CameraPicture().IsEmpty(); }, 20000))
      << "the overlay's picture reaches the recorded board";

  Click(kLectureIdCameraRound);
  EXPECT_TRUE(Overlay().IsRound());
  EXPECT_TRUE(Model().CameraRound());
  // A second click on the round button turns roundness off in both the overlay and the model.
  Click(kLectureIdCameraRound);
  EXPECT_FALSE(Overlay().IsRound());
  EXPECT_FALSE(Model().CameraRound());

  Click(kLectureIdSwapCameras);
  EXPECT_TRUE(WaitForColour(EColour::kBlue)) << "the second camera after 캠전환";
  // Swapping twice returns to the first camera.
  Click(kLectureIdSwapCameras);
  EXPECT_TRUE(WaitForColour(EColour::kRed)) << "the first camera again";

  Click(kLectureIdCameraOn);
  EXPECT_FALSE(Board().CameraShown());
  EXPECT_FALSE(Model().CameraShown());
  EXPECT_FALSE(Overlay().isVisible());
}

// Each size chosen while the camera shows: frames keep arriving, at the new size.
TEST_F(LectureBoardCameraThreads, ACameraSizeChosenKeepsFramesArrivingAtTheNewSize) {
  Click(kLectureIdCameraOn);
  ASSERT_TRUE(WaitForColour(EColour::kRed));
  // The order 2, 0, 1 makes each choice differ from the one before. The index also selects the
  // width and height in kLectureCameraSizes.
  for (int size : {2, 0, 1}) {
    SCOPED_TRACE(size);
    Choose(kLectureIdCameraSizeCombo, size);
    EXPECT_TRUE(WaitForColour(EColour::kRed)) << "the overlay stayed black";
    EXPECT_EQ(Overlay().DisplayImage().size(), QSize(kLectureCameraSizes[size][0], kLectureCameraSizes[size][1]));
  }
}

TEST_F(LectureBoardCameraThreads, SizePositionAndBoardSizePlaceTheOverlayOnTheBoard) {
  struct Case {
    const char* name;
    int boardSize;  // combo 1005
    int cameraSize;  // combo 1027
    int position;    // combo 1026
    QRect rect;      // on the board
  };
  // Board index 1 is 640 x 480 and positions 0 to 8 run across a 3 x 3 grid. So centre is ((640 −
  // 160) / 2, (480 − 120) / 2) = (240, 180). On board 5, 700 x 400, the centre is (270, 140). The
  // large camera fills the board whatever the position.
  const Case cases[] = {
      {"small, top left", 1, 0, 0, {0, 0, 160, 120}},
      {"small, centre", 1, 0, 4, {240, 180, 160, 120}},
      {"small, bottom right", 1, 0, 8, {480, 360, 160, 120}},
      {"middle, top right", 1, 1, 2, {320, 0, 320, 240}},
      {"middle, bottom left", 1, 1, 6, {0, 240, 320, 240}},
      {"large fills the board", 1, 2, 5, {0, 0, 640, 480}},
      {"small on a 320 × 240 board, bottom right", 0, 0, 8, {160, 120, 160, 120}},
      {"small on a 700 × 400 board, centre", 5, 0, 4, {270, 140, 160, 120}},
  };
  // The camera stays on for every case, so each combination is placed while frames arrive.
  Click(kLectureIdCameraOn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(kLectureIdBoardSizeCombo, c.boardSize);
    Choose(kLectureIdCameraSizeCombo, c.cameraSize);
    Choose(kLectureIdCameraPlaceCombo, c.position);
    EXPECT_EQ(Model().CameraRect(), c.rect);
    EXPECT_EQ(Overlay().DisplaySize(), c.rect.size());
    // The overlay window's geometry must match the board's own placement for the same size and
    // position.
    EXPECT_EQ(Overlay().geometry(), Board().CameraPlacement(c.cameraSize, c.position));
  }
}

}  // namespace
