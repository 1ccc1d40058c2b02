#pragma once
// Timeline objects that open no files, for the placement and document-file
// tests: a movie stand-in gives frames with keys 1000 + 16 × frame at a
// chosen rate; any kind's Open only records the path it was given.
#include <cstdint>
#include <memory>
#include <string>

#include "drovitong/timeline/timeline_object.h"

class CStandInObject : public CTimelineObject {
 public:
  explicit CStandInObject(std::int32_t kind, int frames = 0, double fps = 0)
      : CTimelineObject(kind), m_frames(frames), m_fps(fps) {}
  static std::uint32_t KeyOf(int frame) { return 1000u + 16u * static_cast<std::uint32_t>(frame); }

  bool Open(const std::string& path) override {
    opened = path;
    return m_frames > 0 || Kind() != kTimelineMovie;
  }
  int PlacedFrameCount() const override { return m_frames; }
  std::uint32_t PlacedFrameKey(int frame) const override { return KeyOf(frame); }
  double PlacedFramesPerSecond() const override { return m_fps; }

  std::string opened;

 private:
  int m_frames;
  double m_fps;
};

inline std::unique_ptr<CTimelineObject> StandIn(std::int32_t kind, std::string name = "물체", int frames = 0,
                                                double fps = 0) {
  auto object = std::make_unique<CStandInObject>(kind, frames, fps);
  object->SetName(std::move(name));
  object->SetSourcePath("/없는/" + object->Name());
  return object;
}
