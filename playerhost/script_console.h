#pragma once
// The host's script stand-in wired up: lines read from an input descriptor
// (standard input in the program, a pipe in tests) on the reader's thread are
// posted to the UI thread and run there on the window's first control. The
// end of the input changes nothing; the window stays open.
#include <QPointer>
#include <memory>

#include "playerhost/line_reader.h"
#include "playerhost/player_host_window.h"

class CScriptConsole {
 public:
  // Starts reading fd at once. Lines posted after the window is gone are
  // dropped.
  CScriptConsole(int fd, CPlayerHostWindow* window);

 private:
  QPointer<CPlayerHostWindow> m_window;
  CLineReader m_reader;  // last: stopped and joined first
};
