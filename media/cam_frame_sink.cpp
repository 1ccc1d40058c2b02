/*
 * Accepts any media type and hands each sample's bytes to whatever owner is set when the sample
 * arrives.
 */
#include "media/cam_frame_sink.h"

HRESULT CCamFrameSink::CheckMediaType(const MediaType&) { return S_OK; }

HRESULT CCamFrameSink::DoRenderSample(const MediaSample& sample) {
  if (ICamFrameOwner* owner = m_owner.load()) owner->OnFrame(sample.data, sample.length);
  return S_OK;
}
