/*
 * Gathers microphone data, which arrives in chunks of any size, into fixed-size PCM blocks and
 * hands each full block to the lecture engine or to the composer, as the routing flags select.
 * Routing flags, targets, fill level and block counter are all guarded by m_mutex, and OnWaveIn
 * holds it while delivering, so a routing change falls between blocks. Time stamps come from
 * counting blocks, not from a clock.
 */
#include "media/mic_capture.h"

#include <algorithm>
#include <cstring>

#include "media/pcm_block.h"

CMicCapture::CMicCapture() : m_block(kPcmBlockBytes, 0) {}

CMicCapture::~CMicCapture() { Close(); }

bool CMicCapture::Open() {
  // An Open on an already open device keeps the partial block and the counter.
  if (m_waveIn.IsOpen()) return true;
  {
    std::lock_guard lock(m_mutex);
    m_filled = 0;
    m_blockCounter = 0;
  }
  return m_waveIn.Open([this](std::span<const std::uint8_t> data) { OnWaveIn(data); });
}

void CMicCapture::Close() { m_waveIn.Close(); }

void CMicCapture::ResetClock() {
  std::lock_guard lock(m_mutex);
  m_blockCounter = 0;
}

// Clears both routing flags but keeps the target pointers, so blocks are dropped until a routing
// flag is set again.
void CMicCapture::Detach() {
  std::lock_guard lock(m_mutex);
  m_lectureRouting = false;
  m_composerRouting = false;
}

void CMicCapture::SetLectureEngine(IMicBlockConsumer* engine) {
  std::lock_guard lock(m_mutex);
  m_lectureEngine = engine;
}

void CMicCapture::SetLectureRouting(bool on) {
  std::lock_guard lock(m_mutex);
  m_lectureRouting = on;
}

void CMicCapture::SetComposer(IMovieComposerInput* composer) {
  std::lock_guard lock(m_mutex);
  m_composer = composer;
}

void CMicCapture::SetComposerRouting(bool on) {
  std::lock_guard lock(m_mutex);
  m_composerRouting = on;
}

bool CMicCapture::LectureRouting() const {
  std::lock_guard lock(m_mutex);
  return m_lectureRouting;
}

bool CMicCapture::ComposerRouting() const {
  std::lock_guard lock(m_mutex);
  return m_composerRouting;
}

void CMicCapture::OnWaveIn(std::span<const std::uint8_t> data) {
  std::lock_guard lock(m_mutex);
  while (!data.empty()) {
    // With 4000-byte blocks, 3000 bytes already filled and a chunk of 2500 bytes: 1000 bytes
    // complete the block, which is delivered, and the other 1500 start the next block.
    const std::size_t take = std::min(data.size(), m_block.size() - m_filled);
    std::memcpy(m_block.data() + m_filled, data.data(), take);
    m_filled += take;
    data = data.subspan(take);
    if (m_filled == m_block.size()) {
      DeliverBlock();
      m_filled = 0;
    }
  }
}

void CMicCapture::DeliverBlock() {
  // The block with counter 2 is stamped 2 × kPcmBlockMs, the start of that block counted from Open
  // or ResetClock.
  const std::uint32_t time = m_blockCounter * static_cast<std::uint32_t>(kPcmBlockMs);
  const auto size = static_cast<std::uint32_t>(m_block.size());
  // Lecture routing takes precedence over composer routing. With neither set, or with no target,
  // the block is dropped.
  if (m_lectureRouting) {
    if (m_lectureEngine != nullptr) m_lectureEngine->OnMicBlock(time, m_block.data(), size);
  } else if (m_composerRouting) {
    if (m_composer != nullptr) m_composer->OnAudioBlock(time, m_block.data(), size);
  }
  // The counter advances even for a dropped block, so later time stamps stay in step with the
  // audio captured.
  ++m_blockCounter;
}
