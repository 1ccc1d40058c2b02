/*
 * Checks how DeliverCamFrame routes a camera frame through the two global sinks. A frame goes to
 * the overlay sink when one is set, otherwise to the page sink, otherwise it is dropped. Frames
 * are also dropped when the buffer is one byte short of width × height × 3, when the width is
 * zero, or when the data pointer is null. The fixture clears both sinks in its destructor, because
 * they are global and would otherwise still point at its destroyed dialogs in later tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "drovi/pages/cam_frame_sinks.h"
#include "drovi/pages/cam_overlay_dlg.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"

namespace {

class CamFrameSinksTest : public ::testing::Test {
 protected:
  ~CamFrameSinksTest() override {
    SetCamOverlaySink(nullptr);
    SetCamPageSink(nullptr);
  }
  CCamOverlayDlg m_overlay;
  CMovieRecordDlg m_page;
  std::vector<uint8_t> m_frame = std::vector<uint8_t>(320 * 240 * 3, 7);
};

TEST_F(CamFrameSinksTest, OverlayBeforePageElseDropped) {
  EXPECT_EQ(DeliverCamFrame(m_frame.data(), m_frame.size(), 320, 240), ECamFrameRoute::kDropped);
  SetCamPageSink(&m_page);
  EXPECT_EQ(DeliverCamFrame(m_frame.data(), m_frame.size(), 320, 240), ECamFrameRoute::kPage);
  SetCamOverlaySink(&m_overlay);
  EXPECT_EQ(DeliverCamFrame(m_frame.data(), m_frame.size(), 320, 240), ECamFrameRoute::kOverlay);
  SetCamOverlaySink(nullptr);
  EXPECT_EQ(DeliverCamFrame(m_frame.data(), m_frame.size(), 320, 240), ECamFrameRoute::kPage);
}

TEST_F(CamFrameSinksTest, ShortOrSizelessFramesAreDropped) {
  SetCamPageSink(&m_page);
  EXPECT_EQ(DeliverCamFrame(m_frame.data(), m_frame.size() - 1, 320, 240), ECamFrameRoute::kDropped);
  EXPECT_EQ(DeliverCamFrame(m_frame.data(), m_frame.size(), 0, 240), ECamFrameRoute::kDropped);
  EXPECT_EQ(DeliverCamFrame(nullptr, m_frame.size(), 320, 240), ECamFrameRoute::kDropped);
  // A longer buffer is handed on with the picture's own length.
  EXPECT_EQ(DeliverCamFrame(m_frame.data(), m_frame.size(), 160, 120), ECamFrameRoute::kPage);
}

TEST_F(CamFrameSinksTest, SinksChangeWhileACameraThreadDelivers) {
  std::atomic<bool> stop{false};
  std::atomic<int> delivered{0};
  std::thread camera([&] {
    while (!stop) {
      if (DeliverCamFrame(m_frame.data(), m_frame.size(), 320, 240) != ECamFrameRoute::kDropped)
        ++delivered;
    }
  });
  // The sinks are flipped 2000 times while the camera thread keeps delivering frames; afterwards
  // both sinks must read back as null.
  for (int i = 0; i < 2000; ++i) {
    SetCamOverlaySink(i % 2 ? &m_overlay : nullptr);
    SetCamPageSink(i % 3 ? &m_page : nullptr);
  }
  SetCamOverlaySink(nullptr);
  SetCamPageSink(nullptr);
  stop = true;
  camera.join();
  EXPECT_EQ(CamOverlaySink(), nullptr);
  EXPECT_EQ(CamPageSink(), nullptr);
}

}  // namespace
