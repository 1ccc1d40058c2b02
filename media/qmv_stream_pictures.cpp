/*
 * Walk listener that builds the first picture, the progress reports and the thumbnail strip from
 * nodes as they are appended. Payloads are read back from the file into one reused buffer; the
 * display decoder in CQmvPicture gets every frame until the first picture is shown, and a separate
 * decoder gets only the key frames picked for thumbnails.
 */
#include "media/qmv_stream_pictures.h"

#include "media/qmv_player_picture.h"
#include "media/qmv_stream_file.h"
#include "media/qmv_stream_thumbnails.h"

CQmvStreamPictures::CQmvStreamPictures(const CQmvStreamFile& file, const QmvHeader& header,
                                       std::uint32_t thumbnailInterval,
                                       std::unique_ptr<IAviVideoDecoder> thumbnailDecoder, CQmvPicture& picture,
                                       CQmvThumbnailList& thumbnails, QmvWalkEvents events)
    : m_file(file),
      m_header(header),
      m_interval(thumbnailInterval == 0 ? 1 : thumbnailInterval),
      m_thumbnailDecoder(std::move(thumbnailDecoder)),
      m_picture(picture),
      m_thumbnails(thumbnails),
      m_events(std::move(events)),
      m_thumbnailFrame(QmvFrameBytes(header), 0) {}

void CQmvStreamPictures::OnSound(const QmvNode& node) {
  m_soundCount = node.number;
  if (m_events.progress) m_events.progress(node.number, m_header.soundChunks);
}

bool CQmvStreamPictures::ReadPayload(const QmvNode& node) {
  m_payload.resize(node.length);
  return m_file.ReadAt(node.position, m_payload);
}

void CQmvStreamPictures::OnVideo(const QmvNode& node) {
  ++m_framesSinceThumbnail;
  const bool key = (node.flags & kQmvKeyFrame) != 0;
  // Every frame before the first picture goes to the display, including the second key frame
  // itself, because it is decoded before the key count below.
  if (!m_firstShown && ReadPayload(node)) m_picture.Decode(m_payload, node.flags);
  if (!key) return;
  ++m_keyFrames;
  if (m_keyFrames == 2 && !m_firstShown) ShowFirstPicture();
  if (m_framesSinceThumbnail < m_interval) return;
  // The counter drops by the interval even when reading or decoding the thumbnail then fails; with
  // an interval of 100, a key frame at count 130 leaves 30.
  m_framesSinceThumbnail -= m_interval;
  if (!m_thumbnailDecoder || !ReadPayload(node)) return;
  if (!m_thumbnailDecoder->Decode(m_payload, m_thumbnailFrame, node.flags)) return;
  m_thumbnails.Add({m_soundCount,
                    ScaleQmvThumbnail(m_thumbnailFrame, static_cast<int>(m_header.width),
                                      static_cast<int>(m_header.height)),
                    QmvThumbnailLabel(m_soundCount)});
}

void CQmvStreamPictures::ShowFirstPicture() {
  m_firstShown = true;
  m_picture.DrawPauseMark();
  if (m_events.firstPicture) m_events.firstPicture();
}

void CQmvStreamPictures::Finish() {
  if (!m_firstShown) ShowFirstPicture();
}
