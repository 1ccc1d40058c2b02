/*
 * Posts each line the reader delivers to the UI thread, where the window runs it only if it still
 * exists.
 */
#include "playerhost/script_console.h"

#include "platform/ui_thread.h"

CScriptConsole::CScriptConsole(int fd, CPlayerHostWindow* window)
    : m_window(window), m_reader(fd, [target = m_window](std::string line) {
        PostToUiThread([target, line = std::move(line)] {
          if (target) target->RunScript(line);
        });
      }) {}
