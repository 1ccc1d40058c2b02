// Draws every row of the skin table (widgets/skin_table.h) into
// <folder>/<program>/<id>.png and writes <folder>/skin.qrc listing them, so
// resources/skin/ mirrors the table: pictures of rows that are gone are
// removed. Fails when a caption has a character the Korean font lacks.
//
//   make_skin resources/skin        (scripts/make-skin does this)
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

#include "platform/fonts.h"
#include "widgets/skin_art.h"
#include "widgets/skin_table.h"

namespace {

bool CaptionHasAllGlyphs(const SkinPicture& row) {
  if (row.caption == nullptr) return true;
  QFont font(QString::fromUtf8(KoreanFontFamily()));
  font.setPixelSize(12);
  font.setBold(true);
  const QFontMetrics metrics(font);
  for (const char32_t code : QString::fromUtf8(row.caption).toUcs4()) {
    if (!metrics.inFontUcs4(code)) {
      std::fprintf(stderr, "make_skin: picture %d: U+%04X has no glyph in %s\n", row.id, unsigned(code),
                   KoreanFontFamily());
      return false;
    }
  }
  return true;
}

bool WriteQrc(const QString& path, const QStringList& files) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  QTextStream out(&file);
  out << "<!DOCTYPE RCC>\n<!-- Written by tools/make_skin.cpp from the skin table; do not edit. -->\n"
      << "<RCC version=\"1.0\">\n<qresource prefix=\"/skin\">\n";
  for (const QString& name : files) out << "  <file>" << name << "</file>\n";
  out << "</qresource>\n</RCC>\n";
  out.flush();
  return file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  InstallKoreanFontSubstitutes();
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_skin <resources/skin folder>\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));

  QStringList written;
  bool ok = true;
  for (const SkinPicture& row : SkinTable()) {
    ok = CaptionHasAllGlyphs(row) && ok;
    const QString folder = QString::fromLatin1(SkinProgramFolder(row.program));
    const QString name = QStringLiteral("%1/%2.png").arg(folder).arg(row.id);
    if (!root.mkpath(folder) || !DrawSkinPicture(row).save(root.filePath(name), "PNG")) {
      std::fprintf(stderr, "make_skin: cannot write %s\n", qPrintable(root.filePath(name)));
      return 1;
    }
    written << name;
  }
  if (!ok) return 1;

  // Pictures whose rows are gone.
  const QSet<QString> keep(written.begin(), written.end());
  for (const QFileInfo& folder : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    for (const QFileInfo& png : QDir(folder.filePath()).entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
      const QString name = folder.fileName() + QLatin1Char('/') + png.fileName();
      if (!keep.contains(name)) QFile::remove(png.filePath());
    }
  }

  written.sort();
  if (!WriteQrc(root.filePath(QStringLiteral("skin.qrc")), written)) {
    std::fprintf(stderr, "make_skin: cannot write skin.qrc\n");
    return 1;
  }
  std::printf("make_skin: %lld pictures in %s\n", static_cast<long long>(written.size()),
              qPrintable(root.absolutePath()));
  return 0;
}
