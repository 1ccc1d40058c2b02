#pragma once
// CBlockObject: a picture block on the timeline (kind 3), read from a PBL
// file (pbl_header.h) one picture at a time. The effect renderers also make
// new blocks: CreateBlock writes the header and zero pictures into a new
// file of the picture folder, WriteFrame fills them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drovitong/timeline/pbl_header.h"
#include "drovitong/timeline/timeline_object.h"

class CBlockObject : public CTimelineObject {
 public:
  static constexpr const char* kFileErrorFormat = "%s 파일 에러 입니다.";
  static constexpr const char* kFileTag = "[DroImgBlock]";
  static constexpr const char* kExtension = ".pbl";

  CBlockObject();
  ~CBlockObject() override;

  // Reads the header; a file that cannot be read or whose header is refused
  // shows the message and opens nothing.
  bool Open(const std::string& path) override;
  // Makes "[DroImgBlock]<time>.pbl" in pictureFolder (never replacing a
  // file) with frames zero pictures of width × height, and opens it. False
  // with the message when the file cannot be made or the size is refused.
  bool CreateBlock(const std::string& pictureFolder, std::int32_t frames, std::int32_t width, std::int32_t height);
  // Writes picture n (frame form, width × height × 3 bytes) of a block made
  // by CreateBlock. False for n outside 0 … frames − 1, a wrong size or a
  // failed write.
  bool WriteFrame(std::int32_t n, std::span<const std::uint8_t> pixels);

  bool IsFileOpen() const;
  std::int32_t FrameCount() const { return m_header.frames; }
  std::int32_t Width() const { return m_header.width; }
  std::int32_t Height() const { return m_header.height; }

  // The placement's frame index names the picture; an index outside the
  // block, or a picture that cannot be read, keeps the last picture.
  CPictureLease PictureFor(const CActionNode& node, EPictureRoad road = EPictureRoad::kFromKeyFrame) override;
  void Release() override;
  int ReadRecord(std::FILE* file) override;
  int IconId() const override { return kPictureIcon; }

 protected:
  std::optional<TimelineRowSpan> RowSpan() const override { return TimelineRowSpan{kRowPictureSpan, 0}; }

 private:
  bool UseFile(int fd, const PblHeader& header);
  void CloseFile();

  // Under m_pictureMutex.
  int m_fd = -1;
  PblHeader m_header;
  std::vector<std::uint8_t> m_readBuffer;
};
