/*
 * Loads Qt's Korean catalogue from Qt's installed translations folder and installs it for the
 * whole application, handing ownership of the translator to the caller.
 */
#include "platform/qt_korean_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

std::unique_ptr<QTranslator> InstallQtKoreanTranslations() {
  auto translator = std::make_unique<QTranslator>();
  // "qt_ko" gathers qtbase's and the other modules' catalogues.
  if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  // When the catalogue loads but cannot be installed, the translator is destroyed with the null
  // return.
  if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
  return translator;
}
