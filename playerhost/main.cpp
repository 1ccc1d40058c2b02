// droviplayer-host: shows the controls of a web page's OBJECT tags, prints
// what the page's script would have been asked to run, and takes script calls
// on standard input. Also registers and unregisters control libraries.
#include <unistd.h>

#include <QApplication>
#include <QTranslator>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "playerhost/host_arguments.h"
#include "playerhost/object_tag_parser.h"
#include "playerhost/player_host_window.h"
#include "playerhost/registration_command.h"
#include "playerhost/script_console.h"
#include "platform/qt_korean_translations.h"
#include "platform/temporary_files.h"

namespace {

void PrintLine(const std::string& line) { std::cout << line << std::endl; }

int ShowPage(int argc, char** argv, const std::string& path) {
  QApplication app(argc, argv);
  const auto translations = InstallQtKoreanTranslations();
  const std::optional<HostPage> page = ReadHostPage(path);
  if (!page) {
    std::cerr << "페이지를 읽을 수 없습니다: " << path << std::endl;
    return 1;
  }
  if (page->objects.empty()) std::cerr << "페이지에 OBJECT 태그가 없습니다: " << path << std::endl;
  auto window = std::make_unique<CPlayerHostWindow>(*page, PrintLine);
  window->show();
  // Standard input stands in for the page's script; its end leaves the
  // window open.
  auto console = std::make_unique<CScriptConsole>(STDIN_FILENO, window.get());
  const int status = app.exec();
  console.reset();
  window.reset();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader of the output that goes away (a closed pipe) must not end the
  // program; the lost lines are only lost.
  std::signal(SIGPIPE, SIG_IGN);
  RemoveTemporariesOnSignals();
  const HostArguments args = ParseHostArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (args.mode) {
    case HostArguments::Mode::kRegister:
    case HostArguments::Mode::kUnregister:
      return RunRegistrationCommand(args.path, args.mode == HostArguments::Mode::kUnregister,
                                    std::cout, std::cerr);
    case HostArguments::Mode::kPage:
      return ShowPage(argc, argv, args.path);
    case HostArguments::Mode::kUsage:
      break;
  }
  std::cerr << kHostUsageText;
  return 2;
}
