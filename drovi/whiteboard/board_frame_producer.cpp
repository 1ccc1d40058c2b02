/*
 * Renders the whiteboard into lecture video frames and screen images. PaintBoard fills the target
 * white, then draws the movie frame with its caption, the current page and the camera, all scaled
 * from board size to the target. CaptureFrame either grabs a screen area in capture mode or paints
 * the board under the model's lock into a fixed canvas, then converts that canvas into the packed
 * frame buffer. The capture-mode methods set that screen area and finally turn one grab into a
 * picture shape on the current page.
 */
#include "drovi/whiteboard/board_frame_producer.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>

#include "drovi/whiteboard/picture_shape.h"
#include "media/sami_reader.h"

// Reads each pixel as a 32-bit QRgb, so the image must be in a 32-bit format. It writes blue,
// green and red bytes with the last image row first: for a two-row image, row 1 lands at offset 0
// and row 0 at offset stride. Bytes past width × 3 in each row are left untouched.
void CopyToBottomUpBgr(const QImage& in, uint8_t* out, size_t stride) {
  for (int y = 0; y < in.height(); ++y) {
    const auto* pixel = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    uint8_t* row = out + stride * static_cast<size_t>(in.height() - 1 - y);
    for (int x = 0; x < in.width(); ++x) {
      *row++ = static_cast<uint8_t>(qBlue(pixel[x]));
      *row++ = static_cast<uint8_t>(qGreen(pixel[x]));
      *row++ = static_cast<uint8_t>(qRed(pixel[x]));
    }
  }
}

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;

void PaintCaption(QPainter& painter, const CSamiReader& subtitles, int boardWidth, int movieHeight) {
  const std::string& text = subtitles.GetCurrentText();
  if (text.empty()) return;
  const SCaptionColor color = subtitles.GetCurrentColor();
  // The caption is placed by the movie frame's height, not the board's, so it stays with the movie
  // picture.
  PaintWrappedText(painter, {50, movieHeight - 50, boardWidth - 60, movieHeight}, text,
                   subtitles.CaptionFont(), RgbRef(color.red, color.green, color.blue), true);
}

void PaintCamera(QPainter& painter, const CBoardModel& model) {
  const CDibImage& picture = model.CameraPicture();
  const QRect& rect = model.CameraRect();
  // Nothing is drawn when the camera is hidden, has no picture yet, or has an empty rectangle.
  if (!model.CameraShown() || picture.IsEmpty() || rect.isEmpty()) return;
  painter.save();
  if (model.CameraRound()) {
    // The camera inside the ellipse, the board outside it.
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(rect));
    // The clip lasts only until the restore below, so the page drawn earlier and later paints are
    // not clipped.
    painter.setClipPath(ellipse, Qt::IntersectClip);
  }
  // The whole camera picture is stretched into the camera rectangle, whatever their sizes.
  picture.Draw(0, 0, picture.Width(), picture.Height(), rect.left(), rect.top(),
               rect.left() + rect.width(), rect.top() + rect.height(), painter);
  painter.restore();
}

}  // namespace

void PaintBoard(QPainter& painter, const QSize& target, CBoardModel& model, bool withCaption) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The whole target is cleared to white first, so any part the movie or page leaves uncovered
  // stays white.
  PaintRectangle(painter, {0, 0, target.width(), target.height()}, {0, 1, ERasterOp::kCopyPen},
                 &kWhite);
  const QSize board = model.BoardSize();
  painter.save();
  // The scale keeps no aspect ratio: a 800 × 600 board on a 1280 × 720 target scales x by 1.6 and
  // y by 1.2.
  if (board != target) {
    painter.scale(static_cast<qreal>(target.width()) / board.width(),
                  static_cast<qreal>(target.height()) / board.height());
  }
  const CDibImage& movie = model.MovieFrame();
  if (!movie.IsEmpty()) {
    // The movie is drawn at its own size from the board's origin. The caption is added only when
    // withCaption is true, which holds for video frames and not for RenderBoard.
    movie.Draw(0, 0, movie.Width(), movie.Height(), 0, 0, movie.Width(), movie.Height(), painter);
    if (withCaption && model.Subtitles())
      PaintCaption(painter, *model.Subtitles(), board.width(), movie.Height());
  }
  const QPoint scroll = model.Scroll();
  // The page is drawn shifted by the scroll offset. The camera is drawn after it, so the camera
  // lies on top of every shape.
  model.CurrentPage().DrawAllOffset(painter, scroll.x(), scroll.y());
  PaintCamera(painter, model);
  painter.restore();
}

CBoardFrameProducer::CBoardFrameProducer(CBoardModel& model, std::unique_ptr<IScreenGrabber> grabber)
    : m_model(model),
      m_grabber(std::move(grabber)),
      m_canvas(kLectureFrameWidth, kLectureFrameHeight, QImage::Format_RGB32),
      m_frame(kLectureFrameBytes, 0) {}

const std::vector<uint8_t>& CBoardFrameProducer::CaptureFrame() {
  // Both paths fill the same canvas, and the returned reference is always m_frame, overwritten by
  // the next call.
  if (m_model.Capture()) {
    GrabIntoCanvas();
  } else {
    auto lock = m_model.Lock();
    QPainter painter(&m_canvas);
    PaintBoard(painter, m_canvas.size(), m_model, true);
  }
  ConvertCanvasToFrame();
  return m_frame;
}

void CBoardFrameProducer::GrabIntoCanvas() {
  // The grab runs without the board's lock: the window stays free to paint.
  if (!GrabScreen(m_grab)) m_grab.fill(Qt::black);
  // A grab of the canvas's size is copied byte for byte, and any other size is scaled to fill the
  // canvas.
  if (m_grab.size() == m_canvas.size()) {
    std::memcpy(m_canvas.bits(), m_grab.constBits(), static_cast<size_t>(m_canvas.sizeInBytes()));
    return;
  }
  QPainter painter(&m_canvas);
  painter.drawImage(m_canvas.rect(), m_grab);
}

void CBoardFrameProducer::ConvertCanvasToFrame() {
  // Rows are packed at width × 3 bytes with no padding, so a 640-pixel-wide canvas gives 1920-byte
  // rows.
  CopyToBottomUpBgr(m_canvas, m_frame.data(), static_cast<size_t>(m_canvas.width()) * 3);
}

void CBoardFrameProducer::RenderBoard(QImage& screen) {
  auto lock = m_model.Lock();
  const QSize board = m_model.BoardSize();
  // The image is reallocated only when its size or format differs, so repeated calls reuse the
  // caller's buffer.
  if (screen.size() != board || screen.format() != QImage::Format_RGB32)
    screen = QImage(board, QImage::Format_RGB32);
  QPainter painter(&screen);
  PaintBoard(painter, board, m_model, false);
  // The selection frame appears on the screen image only while not recording. Video frames never
  // show it.
  if (!m_model.Recording()) m_model.Frame().Draw(painter);
}

bool CBoardFrameProducer::GrabScreen(QImage& picture) {
  const QRect area = m_model.CaptureRect();
  if (!m_grabber) {
    // Without a grabber the result is a black image at least 1 × 1, and false is returned.
    picture = QImage(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::black);
    return false;
  }
  return m_grabber->Grab(area, picture);
}

void CBoardFrameProducer::StartRecording() {
  m_model.SetRecording(true);
  m_model.SetChanged(true);
}

void CBoardFrameProducer::EnterCaptureMode(const QRect& screenHole) {
  auto lock = m_model.Lock();
  // Entering capture mode drops the selection, so no frame or handle remains to act on the board
  // underneath.
  m_model.Select(nullptr);
  m_model.SetChanged(true);
  m_model.SetCapture(true, screenHole);
}

void CBoardFrameProducer::MoveCaptureHole(const QRect& screenHole) {
  auto lock = m_model.Lock();
  m_model.SetCapture(m_model.Capture(), screenHole);
}

CPictureShape* CBoardFrameProducer::LeaveCaptureMode() {
  // Capture mode ends before the grab, keeping its rectangle, so the snapshot is taken of the same
  // area and later frames paint the board again.
  m_model.SetCapture(false, m_model.CaptureRect());
  QImage snapshot;
  GrabScreen(snapshot);
  auto lock = m_model.Lock();
  const QSize board = m_model.BoardSize();
  CPictureShape* picture = m_model.CurrentPage().AddBlankPicture(board.width(), board.height());
  if (picture) {
    // The snapshot is fitted to the board size, ignoring aspect, then stored bottom-up in the
    // picture's DIB memory at its own stride.
    const QImage scaled = snapshot.size() == board ? snapshot : snapshot.scaled(board);
    CopyToBottomUpBgr(scaled, picture->Image().Bits(), static_cast<size_t>(picture->Image().Stride()));
  }
  m_model.Select(picture);
  m_model.SetChanged(false);
  return picture;
}
