/*
 * Opens a target through an installed handler, or through Qt's desktop services when none is
 * installed. The handler is kept in a global guarded by a mutex.
 */
#include "platform/desktop.h"

#include <mutex>

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {
std::mutex g_mutex;
DesktopOpenHandler g_handler;
}  // namespace

bool OpenOnDesktop(std::string_view urlOrPath) {
  std::string target(urlOrPath);
  DesktopOpenHandler handler;
  {
    std::lock_guard lock(g_mutex);
    // The handler is copied under the lock and called outside it, so a handler may itself call
    // SetDesktopOpenHandler.
    handler = g_handler;
  }
  if (handler) return handler(target);
  const QString text = QString::fromStdString(target);
  // Text containing "://" is taken as a URL; anything else, e.g. "/home/a/x.html", becomes a file
  // URL.
  const QUrl url = text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(text);
  return QDesktopServices::openUrl(url);
}

DesktopOpenHandler SetDesktopOpenHandler(DesktopOpenHandler handler) {
  std::lock_guard lock(g_mutex);
  std::swap(g_handler, handler);
  return handler;
}
