#pragma once
// The end of a camera graph: accepts every media type and hands each sample's
// bytes to its owner, the camera capture.
#include <atomic>

#include "media/cam_frame_owner.h"
#include "platform/media_types.h"

class CCamFrameSink : public IMediaSink {
 public:
  static constexpr const char* kFilterName = "ZiDaduze Filter";

  explicit CCamFrameSink(ICamFrameOwner* owner = nullptr) : m_owner(owner) {}

  void SetOwner(ICamFrameOwner* owner) { m_owner = owner; }
  ICamFrameOwner* Owner() const { return m_owner; }

  HRESULT CheckMediaType(const MediaType& type) override;
  HRESULT DoRenderSample(const MediaSample& sample) override;

 private:
  std::atomic<ICamFrameOwner*> m_owner;
};
