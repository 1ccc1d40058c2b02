#include "drovi/whiteboard/board_file.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "drovi/whiteboard/board_model.h"
#include "drovi/whiteboard/picture_shape.h"
#include "drovi/whiteboard/shape_list.h"
#include "media/byte_io.h"
#include "media/little_endian.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"

namespace {

// Collects the written bytes.
class CStringByteWriter : public IByteWriter {
 public:
  explicit CStringByteWriter(std::string& out) : m_out(out) {}
  bool Write(const void* data, size_t size) override {
    m_out.append(static_cast<const char*>(data), size);
    return true;
  }
  bool Flush() override { return true; }

 private:
  std::string& m_out;
};

// Reads up to size bytes; how many came.
size_t ReadUpTo(IByteReader& in, uint8_t* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const size_t got = in.Read(out + done, size - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Every page holds at least its shape count.
constexpr uint64_t kPageHeaderSize = 4;

}  // namespace

EBoardFileRead ReadBoardFile(IByteReader& in, std::vector<std::unique_ptr<CShapeList>>& pages) {
  pages.clear();
  uint8_t header[8];
  const size_t magicRead = ReadUpTo(in, header, sizeof kBoardFileMagic);
  if (std::memcmp(header, kBoardFileMagic, magicRead) != 0) return EBoardFileRead::kNotBoardFile;
  // A file that ends inside the magic was cut short.
  if (magicRead < sizeof kBoardFileMagic) return EBoardFileRead::kDamaged;
  if (ReadUpTo(in, header + 4, 4) < 4) return EBoardFileRead::kDamaged;
  const int32_t count = GetLeInt32(header + 4);
  if (count < 0 || static_cast<uint64_t>(count) > in.Remaining() / kPageHeaderSize) return EBoardFileRead::kDamaged;

  std::vector<std::unique_ptr<CShapeList>> read;
  for (int32_t i = 0; i < count; ++i) {
    auto page = std::make_unique<CShapeList>();
    if (!page->Load(in)) return EBoardFileRead::kDamaged;
    read.push_back(std::move(page));
  }
  pages = std::move(read);
  return EBoardFileRead::kRead;
}

namespace {

// A copy of one picture of the board, encoded while the board is unlocked.
struct SPictureCopy {
  CPictureShape* shape;
  CDibImage copy;
  std::vector<uint8_t> jpeg;
};

// True when image holds the same picture as copy, byte for byte.
bool SamePicture(const CDibImage& image, const CDibImage& copy) {
  return image.MemorySize() == copy.MemorySize() &&
         (image.MemorySize() == 0 || std::memcmp(image.Memory(), copy.Memory(), image.MemorySize()) == 0);
}

}  // namespace

std::optional<std::string> BuildBoardFile(CBoardModel& model) {
  // The pictures are copied under the board's lock and encoded without it, so
  // a running lecture's frame capture never waits for JPEG encoding. While
  // the board is unlocked a picture may go (a page cleared) or change, so an
  // encoding is handed back only to a shape still on the board that holds
  // the very picture encoded; any other picture is encoded by its record.
  std::vector<SPictureCopy> pictures;
  {
    auto lock = model.Lock();
    for (int i = 0; i < model.PageCount(); ++i)
      for (const auto& shape : model.Page(i).Shapes())
        if (shape->Kind() == kShapePicture) {
          auto* picture = static_cast<CPictureShape*>(shape.get());
          SPictureCopy copy{picture, CDibImage(), {}};
          if (!picture->Image().IsEmpty() && !copy.copy.CopyFrom(picture->Image())) return std::nullopt;
          pictures.push_back(std::move(copy));
        }
  }
  for (SPictureCopy& picture : pictures) picture.jpeg = CPictureShape::EncodeJpeg(picture.copy);
  std::string bytes;
  CStringByteWriter out(bytes);
  auto lock = model.Lock();
  std::unordered_map<const CPictureShape*, SPictureCopy*> encoded;
  for (SPictureCopy& picture : pictures) encoded[picture.shape] = &picture;
  const auto forEachPicture = [&model](const auto& visit) {
    for (int i = 0; i < model.PageCount(); ++i)
      for (const auto& shape : model.Page(i).Shapes())
        if (shape->Kind() == kShapePicture) visit(*static_cast<CPictureShape*>(shape.get()));
  };
  forEachPicture([&encoded](CPictureShape& picture) {
    const auto found = encoded.find(&picture);
    if (found != encoded.end() && SamePicture(picture.Image(), found->second->copy))
      picture.UseEncodedJpeg(std::move(found->second->jpeg));
  });
  const int count = model.PageCount();
  uint8_t header[8];
  std::memcpy(header, kBoardFileMagic, sizeof kBoardFileMagic);
  PutLe32(header + 4, static_cast<uint32_t>(count));
  out.Write(header, sizeof header);
  bool saved = true;
  for (int i = 0; i < count && saved; ++i) saved = model.Page(i).Save(out);
  // A picture not written (hidden, or after a failed one) must not keep its
  // encoding: the picture may change before it is written next.
  forEachPicture([](CPictureShape& picture) { picture.ForgetEncodedJpeg(); });
  if (!saved) return std::nullopt;
  return bytes;
}

bool LoadBoardFile(CBoardModel& model, const std::string& path) {
  std::vector<std::unique_ptr<CShapeList>> pages;
  EBoardFileRead result = EBoardFileRead::kCannotOpen;
  {
    CFileByteReader in;
    if (in.Open(path)) result = ReadBoardFile(in, pages);
  }
  if (result != EBoardFileRead::kRead) {
    ShowMessageBox(BoardFileReadMessage(result, path), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  model.AppendPages(std::move(pages));
  return true;
}

bool SaveBoardFile(CBoardModel& model, const std::string& path) {
  const std::optional<std::string> bytes = BuildBoardFile(model);
  int error = 0;
  std::string reason;
  if (!bytes)
    reason = "그림을 JPEG로 바꾸지 못했습니다.";
  else if (!WriteFileAtomically(path, *bytes, &error))
    reason = BoardFileWriteReason(error);
  else
    return true;
  ShowMessageBox(std::string(kBoardFileNotSavedText) + "\r\n" + path + "\r\n" + reason, kMessageTitle,
                 MB_OK | MB_ICONEXCLAMATION);
  return false;
}

std::string BoardFileReadMessage(EBoardFileRead result, const std::string& path) {
  const char* text = nullptr;
  switch (result) {
    case EBoardFileRead::kRead: return {};
    case EBoardFileRead::kCannotOpen: text = kBoardFileCannotOpenText; break;
    case EBoardFileRead::kNotBoardFile: text = kBoardFileNotBoardText; break;
    case EBoardFileRead::kDamaged: text = kBoardFileDamagedText; break;
  }
  return std::string(text) + "\r\n" + path;
}

std::string BoardFileWriteReason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "폴더가 없습니다.";
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST: return "같은 이름의 폴더가 있습니다.";
    case ENOSPC:
    case EDQUOT: return "디스크 공간이 부족합니다.";
    case EACCES:
    case EPERM:
    case EROFS: return "쓰기 권한이 없습니다.";
    case EINVAL: return "파일 이름이 올바르지 않습니다.";
    default: return std::string("쓰기 오류: ") + std::strerror(error);
  }
}
