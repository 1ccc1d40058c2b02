#include "platform/last_decoded_picture.h"

#include <cstring>

void CLastDecodedPicture::Decoded(std::span<const uint8_t> picture, bool held) {
  if (held) {
    m_inCopy = false;
  } else {
    m_copy.assign(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(m_bytes));
    m_inCopy = true;
  }
  m_inBuffer = held;
  m_buffer = picture.data();
}

void CLastDecodedPicture::NotDecoded(std::span<uint8_t> picture, bool held) {
  if (held) {
    // The buffer holds the last picture (if there is one) and stays vouched for.
    m_inBuffer = m_inBuffer || m_inCopy;
    m_buffer = picture.data();
    return;
  }
  const uint8_t* last = m_inCopy ? m_copy.data() : m_inBuffer ? m_buffer : nullptr;
  if (last != nullptr && last != picture.data()) std::memcpy(picture.data(), last, m_bytes);
  // The previous buffer is vouched for no longer: the picture is kept in a
  // copy from here on.
  if (last != nullptr && !m_inCopy) {
    m_copy.assign(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(m_bytes));
    m_inCopy = true;
  }
  m_inBuffer = false;
  m_buffer = picture.data();
}
