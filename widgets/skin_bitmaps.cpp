#include "widgets/skin_bitmaps.h"

#include <QColor>
#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

// The pictures live in a static library; naming the resource's initialiser
// here makes every program that looks a picture up link it in.
static void InitSkinResources() { Q_INIT_RESOURCE(skin); }

namespace {

// The value is atomic, so any thread may set or read the program.
std::atomic<ESkinProgram> g_program{ESkinProgram::kDrovi};

// The resource initialiser runs once, before the first lookup. Only ids that FindSkinPicture knows
// are loaded, from :/skin/<folder>/<id>.png, and then converted to RGB32. A null result is stored
// as well, so a missing id is not looked up again.
QImage LoadOnce(ESkinProgram program, int id) {
  static std::once_flag init;
  std::call_once(init, InitSkinResources);
  static std::mutex mutex;
  static std::map<std::pair<ESkinProgram, int>, QImage> cache;
  std::lock_guard lock(mutex);
  const auto key = std::make_pair(program, id);
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  QImage image;
  if (FindSkinPicture(program, id) != nullptr)
    image.load(QStringLiteral(":/skin/%1/%2.png").arg(QString::fromLatin1(SkinProgramFolder(program))).arg(id));
  if (!image.isNull()) image = image.convertToFormat(QImage::Format_RGB32);
  cache.emplace(key, image);
  return image;
}

}  // namespace

void SetSkinProgram(ESkinProgram program) { g_program = program; }
ESkinProgram CurrentSkinProgram() { return g_program; }

QImage SkinBitmap(ESkinProgram program, int id, QSize size) {
  QImage image = LoadOnce(program, id);
  if (!image.isNull()) return image;
  // With an empty size, a missing picture gives a null image rather than a grey one.
  if (size.isEmpty()) return {};
  QImage grey(size, QImage::Format_RGB32);
  grey.fill(QColor::fromRgb(kMissingSkinGrey));
  return grey;
}

QImage SkinBitmap(int id, QSize size) { return SkinBitmap(CurrentSkinProgram(), id, size); }
