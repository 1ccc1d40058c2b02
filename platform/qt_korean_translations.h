#pragma once
// Qt's own dialogs (colour, font, file) in Korean: Qt's Korean translations
// (Debian's qt6-translations-l10n) loaded into the application at start.
#include <memory>

class QTranslator;

// Installs Qt's Korean translations into the running application; they stay
// while the returned translator lives. Null (and Qt's English) when the
// translations are not installed.
std::unique_ptr<QTranslator> InstallQtKoreanTranslations();
