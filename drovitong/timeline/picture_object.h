#pragma once
// CPictureObject: a still picture on the timeline (kind 4), loaded from a
// BMP, JPEG or GIF file as 24 bits and kept in the frame form. Its length
// is the document's (the document sets it).
#include <string>

#include "drovitong/timeline/timeline_object.h"

class CPictureObject : public CTimelineObject {
 public:
  static constexpr const char* kFileErrorFormat = "%s 파일 에러 입니다.";

  CPictureObject();
  ~CPictureObject() override;

  bool Open(const std::string& path) override;
  bool HasPicture() const;
  int Width() const { return m_pictureHeader.width; }
  int Height() const { return m_pictureHeader.height; }

  CPictureLease PictureFor(const CActionNode& node, EPictureRoad road = EPictureRoad::kFromKeyFrame) override;
  int ReadRecord(std::FILE* file) override;
  int IconId() const override { return kPictureIcon; }

 protected:
  std::optional<TimelineRowSpan> RowSpan() const override { return TimelineRowSpan{kRowPictureSpan, 0}; }
};
