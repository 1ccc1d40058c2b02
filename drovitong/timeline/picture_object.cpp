/*
 * Keeps a still picture in the frame form under m_pictureMutex and lends it to the preview. Open
 * replaces the kept picture. PictureFor hands out a lease that holds the lock. ReadRecord reopens
 * the recorded path after reading the shared record.
 */
#include "drovitong/timeline/picture_object.h"

#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/object_message.h"
#include "media/dib_image.h"

CPictureObject::CPictureObject() : CTimelineObject(kTimelinePicture) {}

CPictureObject::~CPictureObject() { CPictureObject::Release(); }

bool CPictureObject::Open(const std::string& path) {
  SetSourcePath(path);
  CDibImage image;
  // Only 24-bit images are accepted; any other depth counts as a failed load.
  const bool loaded = image.LoadFile(path) && image.BitCount() == 24;
  bool kept = false;
  {
    std::lock_guard lock(m_pictureMutex);
    // Swapping with an empty vector frees the memory. The old picture is dropped even when the new
    // load fails, so a failed Open leaves no picture.
    std::vector<std::uint8_t>().swap(m_picture);
    m_pictureHeader = BitmapInfoHeader();
    if (loaded && AllocatePicture(image.Width(), image.Height())) {
      CopyDibRowsToFrameForm(image.Bits(), static_cast<std::size_t>(image.Stride()), image.Width(), image.Height(),
                             m_picture.data());
      kept = true;
    }
  }
  // The message is shown after the lock is released, so the picture mutex is not held while the
  // box is up.
  if (!kept) ShowObjectMessage(kFileErrorFormat, path);
  return kept;
}

bool CPictureObject::HasPicture() const {
  std::lock_guard lock(m_pictureMutex);
  return !m_picture.empty();
}

CPictureLease CPictureObject::PictureFor(const CActionNode& node, EPictureRoad) {
  // The node's volume is taken on each request; the picture itself does not depend on the node.
  SetVolume(node.volume);
  return LeasePicture(std::unique_lock(m_pictureMutex));
}

int CPictureObject::ReadRecord(std::FILE* file) {
  // Only a failed record read gives 0; a picture file that fails to open still returns 1.
  if (!CTimelineObject::ReadRecord(file)) return 0;
  Open(SourcePath());
  return 1;
}
