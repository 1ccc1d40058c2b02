/*
 * Reads screen pixels from an X server over xcb. ConnectLocked opens the connection lazily. It
 * caches the root window, screen size, pixel layout and the root visual's colour masks. Grab
 * requests the on-screen part of an area as a Z-pixmap and converts each pixel through those masks
 * into an RGB32 image. Both public entries take m_mutex, and the Locked helpers expect it to be
 * held. A connection found broken is dropped and opened again on the next call.
 */
#include "drovi/whiteboard/x11_screen_grabber.h"

#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>

namespace {

// The 8-bit value of the channel that mask selects in pixel.
int Channel(uint32_t pixel, uint32_t mask) {
  // A zero mask has no bits to find; countr_zero would return 32 and the shift would be undefined.
  if (mask == 0) return 0;
  // The mask is taken as one run of bits. For a mask of 0x3FF00000, shift is 20 and max is 1023,
  // so a value of 1023 scales to 255.
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  const uint32_t value = (pixel & mask) >> shift;
  return max == 255 ? static_cast<int>(value) : static_cast<int>(value * 255 / max);
}

}  // namespace

CX11ScreenGrabber::CX11ScreenGrabber(std::string displayName) : m_displayName(std::move(displayName)) {}

CX11ScreenGrabber::~CX11ScreenGrabber() {
  std::lock_guard lock(m_mutex);
  DisconnectLocked();
}

void CX11ScreenGrabber::DisconnectLocked() {
  if (m_connection) xcb_disconnect(m_connection);
  m_connection = nullptr;
}

bool CX11ScreenGrabber::Available() {
  std::lock_guard lock(m_mutex);
  return ConnectLocked();
}

bool CX11ScreenGrabber::ConnectLocked() {
  // A healthy connection is reused; a broken one is closed before reconnecting.
  if (m_connection && !xcb_connection_has_error(m_connection)) return true;
  DisconnectLocked();
  int screenNumber = 0;
  const char* name = m_displayName.empty() ? nullptr : m_displayName.c_str();
  // With no name given and no DISPLAY set, no connection is attempted.
  if (!name && !std::getenv("DISPLAY")) return false;
  // xcb_connect returns a connection object even on failure, which must still be freed with
  // xcb_disconnect.
  xcb_connection_t* connection = xcb_connect(name, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  // Steps to the screen number chosen by the display string.
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) {
    xcb_disconnect(connection);
    return false;
  }
  const xcb_screen_t* screen = screens.data;
  m_root = screen->root;
  m_screenWidth = screen->width_in_pixels;
  m_screenHeight = screen->height_in_pixels;
  m_depth = screen->root_depth;
  m_msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  m_bitsPerPixel = 0;
  // If several formats list the root depth, the last one wins.
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
    if (formats.data->depth == m_depth) {
      m_bitsPerPixel = formats.data->bits_per_pixel;
      m_scanlinePad = formats.data->scanline_pad;
    }
  }
  m_redMask = m_greenMask = m_blueMask = 0;
  // Takes the channel masks of the root window's visual.
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id == screen->root_visual) {
        m_redMask = visuals.data->red_mask;
        m_greenMask = visuals.data->green_mask;
        m_blueMask = visuals.data->blue_mask;
      }
    }
  }
  // True-colour screens of 24 or 32 bits a pixel only.
  if ((m_bitsPerPixel != 24 && m_bitsPerPixel != 32) || m_redMask == 0 || m_scanlinePad == 0) {
    xcb_disconnect(connection);
    return false;
  }
  m_connection = connection;
  return true;
}

bool CX11ScreenGrabber::Grab(const QRect& area, QImage& out) {
  // The caller always gets an image the size of the area, at least 1×1, already black, even on
  // every failure path below.
  out = QImage(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  out.fill(Qt::black);
  if (area.isEmpty()) return false;
  std::lock_guard lock(m_mutex);
  if (!ConnectLocked()) return false;
  // Only the part on the screen can be read; the rest stays black.
  const QRect part = area & QRect(0, 0, m_screenWidth, m_screenHeight);
  // An area wholly off screen counts as success and stays black.
  if (part.isEmpty()) return true;
  // The casts fit because part lies inside the screen, whose sides xcb reports as 16-bit values.
  // The plane mask ~0u asks for every plane.
  xcb_get_image_cookie_t cookie =
      xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(part.x()),
                    static_cast<int16_t>(part.y()), static_cast<uint16_t>(part.width()),
                    static_cast<uint16_t>(part.height()), ~0u);
  xcb_generic_error_t* error = nullptr;
  xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, &error);
  // Any error is freed at once; only the reply decides the outcome.
  std::free(error);
  if (!reply) {
    // Only a broken connection is dropped, so the next call reconnects; a refused request keeps
    // it.
    if (xcb_connection_has_error(m_connection)) DisconnectLocked();
    return false;
  }
  const uint8_t* data = xcb_get_image_data(reply);
  const size_t length = static_cast<size_t>(xcb_get_image_data_length(reply));
  const int bytesPerPixel = m_bitsPerPixel / 8;
  const size_t rowBits = static_cast<size_t>(part.width()) * m_bitsPerPixel;
  // Rows are padded to scanline_pad bits. For a width of 3 at 24 bits and a pad of 32: 72 bits
  // round up to 96, giving a stride of 12 bytes.
  const size_t stride = (rowBits + m_scanlinePad - 1) / m_scanlinePad * m_scanlinePad / 8;
  // A reply shorter than the padded rows is not copied; the image stays black and the result is
  // false.
  bool complete = stride * static_cast<size_t>(part.height()) <= length;
  if (complete) {
    // Where the on-screen part sits inside the requested area. An area starting at x = -50 gives
    // offsetX 50.
    const int offsetX = part.x() - area.x();
    const int offsetY = part.y() - area.y();
    for (int y = 0; y < part.height(); ++y) {
      const uint8_t* in = data + stride * static_cast<size_t>(y);
      auto* row = reinterpret_cast<QRgb*>(out.scanLine(offsetY + y)) + offsetX;
      for (int x = 0; x < part.width(); ++x, in += bytesPerPixel) {
        uint32_t pixel = 0;
        for (int b = 0; b < bytesPerPixel; ++b) {
          // With MSB-first order, the first byte of a pixel is its highest.
          const int shift = m_msbFirst ? 8 * (bytesPerPixel - 1 - b) : 8 * b;
          pixel |= static_cast<uint32_t>(in[b]) << shift;
        }
        row[x] = qRgb(Channel(pixel, m_redMask), Channel(pixel, m_greenMask), Channel(pixel, m_blueMask));
      }
    }
  }
  std::free(reply);
  return complete;
}
