#pragma once
// What the player control's tests put around it: a page's PARAM values, a
// site that records its calls, a desktop that records what it would open,
// an isolated home with or without Drovi installed, and a watchdog for
// destruction.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "droviplayer/drovi_player_ctrl.h"
#include "droviplayer/player_interfaces.h"
#include "platform/desktop.h"
#include "tests/support/desktop_recorder.h"
#include "tests/support/event_loop.h"
#include "tests/support/isolated_home.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_for.h"

class CPlayerParams final : public IPropertyBag {
 public:
  CPlayerParams(std::initializer_list<std::pair<const std::string, std::string>> values) {
    for (const auto& [name, value] : values) m_values[Lower(name)] = value;
  }
  void Set(const std::string& name, const std::string& value) { m_values[Lower(name)] = value; }
  std::optional<std::string> Read(std::string_view name) const override {
    const auto found = m_values.find(Lower(std::string(name)));
    if (found == m_values.end()) return std::nullopt;
    return found->second;
  }

 private:
  static std::string Lower(std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  }
  std::map<std::string, std::string> m_values;
};

class CRecordingSite final : public IControlSite {
 public:
  void Navigate(const std::string& address) override { navigated.push_back(address); }
  void OpenOnDesktop(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> navigated;
  std::vector<std::string> opened;
};

inline constexpr const char* kTestProductHost = "http://127.0.0.1:9/";

// A home whose settings name a software folder and the product host; Drovi's
// program is there once Install is called.
class CPlayerHome {
 public:
  CPlayerHome() {
    std::filesystem::create_directories(Software());
    m_home.WriteUserStore("[Software\\drovi]\nsoftware=" + Software() + "\nupdatehost=" + kTestProductHost + "\n");
  }
  std::string Software() const { return m_home.Root() + "/software/"; }
  void Install() const { WriteFileBytes(Software() + "drovi", "#!/bin/sh\n"); }

 private:
  CIsolatedHome m_home;
};

// Aborts the test program when a step does not end within the deadline, so
// a hang shows as a failure with the step's name instead of a time-out.
class CWatchdog {
 public:
  CWatchdog(const char* what, std::chrono::milliseconds deadline)
      : m_thread([what, deadline, this](std::stop_token stop) {
          std::unique_lock lock(m_mutex);
          if (!m_done.wait_for(lock, stop, deadline, [] { return false; })) {
            if (stop.stop_requested()) return;
            std::fprintf(stderr, "watchdog: %s did not end within %lld ms\n", what,
                         static_cast<long long>(deadline.count()));
            std::abort();
          }
        }) {}

 private:
  std::mutex m_mutex;
  std::condition_variable_any m_done;
  std::jthread m_thread;
};

// Runs fn on the UI thread's loop-free path and measures it.
template <typename Fn>
std::chrono::milliseconds Timed(Fn&& fn) {
  const auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// A left click at (x, y), (0, 0) included (QTest takes a null point for the
// widget's centre).
inline void ClickAt(QWidget* widget, int x, int y) {
  const QPointF at(x, y);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  }
}

// One real 160 × 120 web movie of 40 sound chunks for the whole test program.
#include "tests/droviplayer/qmv_real_movie.h"

inline const QmvRealMovie& SharedQmvMovie() {
  static CTempDir* dir = new CTempDir;
  static const QmvRealMovie movie = MakeQmvRealMovie(*dir);
  return movie;
}

// The parameters of a 640 × 400 control playing a local movie.
inline CPlayerParams LocalMovieParams(const std::string& path) {
  return CPlayerParams{{"Width", "640"}, {"Height", "400"}, {"Src", path},   {"Web", "0"},
                       {"Protect", "0"}, {"Take", "1"},     {"LinkNum", "0"}};
}
