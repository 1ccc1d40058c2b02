#include "media/qmv_stream_walk.h"

#include <algorithm>
#include <array>

#include "media/little_endian.h"
#include "media/qmv_stream_download_progress.h"
#include "media/qmv_stream_file.h"

CQmvStreamWalk::CQmvStreamWalk(const CQmvStreamFile& file, const QmvStreamHeader& header, CQmvNodeList& sound,
                               CQmvNodeList& video, IQmvWalkListener& listener)
    : m_file(file), m_header(header), m_sound(sound), m_video(video), m_listener(listener) {}

bool CQmvStreamWalk::ReadWord(std::uint64_t offset, std::uint32_t& word) const {
  std::array<std::uint8_t, 4> bytes{};
  if (!m_file.ReadAt(offset, bytes)) return false;
  word = GetLe32(bytes.data());
  return true;
}

void CQmvStreamWalk::RunLocal(std::stop_token stop) {
  std::uint64_t limit = m_file.Size();
  // A length of 0 marks a file whose writing was cut: walk what is there.
  if (m_header.length >= kQmvHeaderBytes) limit = std::min<std::uint64_t>(limit, m_header.length);
  Walk([limit](std::uint64_t end) { return end <= limit; }, stop);
}

void CQmvStreamWalk::RunWeb(CDownloadProgress& progress, std::stop_token stop) {
  const std::uint64_t limit = m_header.length;
  Walk([&progress, limit, stop](std::uint64_t end) { return end <= limit && progress.WaitForMoreThan(end - 1, stop); },
       stop);
}

template <typename Available>
void CQmvStreamWalk::Walk(Available available, std::stop_token stop) {
  const std::uint64_t maxVideo = QmvMaxVideoBytes(m_header);
  while (!stop.stop_requested()) {
    std::uint32_t type = 0;
    if (!available(m_offset + 4) || !ReadWord(m_offset, type)) return;
    if (type != kQmvSoundRecord && type != kQmvVideoRecord) {
      m_offset += 4;
      continue;
    }
    const bool sound = type == kQmvSoundRecord;
    const std::uint64_t headerBytes = sound ? 8 : 12;
    std::uint32_t flags = 0;
    std::uint32_t length = 0;
    if (!available(m_offset + headerBytes)) return;
    if (!sound && !ReadWord(m_offset + 4, flags)) return;
    if (!ReadWord(m_offset + headerBytes - 4, length)) return;
    if (length > (sound ? kQmvMaxSoundBytes : maxVideo)) return;
    const std::uint64_t payload = m_offset + headerBytes;
    if (!available(payload + length)) return;
    m_offset = payload + length;
    if (sound)
      m_listener.OnSound(m_sound.Append(0, length, payload));
    else
      m_listener.OnVideo(m_video.Append(flags, length, payload));
  }
}
