/*
 * Runs DroviTong's half of the conversion hand-over as a small state machine built on two files in
 * the temp folder and one child process. Start checks the source, writes the argument file,
 * launches Drovi with the hand-over word and sets a deadline. Tick is then called repeatedly until
 * the state leaves waiting; it reads the result file and watches the process, and Cancel ends the
 * wait from outside. Refuse sends a failed start back to idle, while Fail marks a failed wait and
 * removes the argument file. InstalledHandOverSetup gathers the real folder, program and duration
 * reader.
 */
#include "drovitong/dialogs/convert_movie_handover.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "drovitong/timeline/object_message.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/playback_graph.h"
#include "platform/product.h"
#include "platform/work_folders.h"

namespace {

using Clock = std::chrono::steady_clock;

// A graph duration of 50,000,000 units therefore reads as 5.0 seconds.
constexpr double kGraphUnitsPerSecond = 1e7;  // the playback graph's 100 ns units
constexpr std::chrono::seconds kLimitMargin{60};

// The system's text for the error is put into the start-failure format, prefixed with the
// program's path when one is known; an empty program gives the reason alone.
std::string StartFailureText(const std::string& program, int error) {
  std::string reason = std::strerror(error);
  if (!program.empty()) reason = program + ": " + reason;
  return TextWithPath(kDroviStartFailedFormat, reason);
}

}  // namespace

std::optional<double> PlayableDuration(const std::string& path) {
  CPlaybackGraph graph;
  if (!graph.Open(path)) return std::nullopt;
  return static_cast<double>(graph.Duration()) / kGraphUnitsPerSecond;
}

HandOverSetup InstalledHandOverSetup() {
  HandOverSetup setup;
  setup.tempFolder = paths::TempFolder();
  setup.drovi = work_folders::ProgramPath(kDroviProgramName);
  setup.duration = PlayableDuration;
  return setup;
}

// A negative duration counts as 0, so the limit is never below the 60 s margin; 12.3456 s gives
// ceil(24691.2) = 24692 ms, plus 60000 ms, so 84692 ms in all.
std::chrono::milliseconds HandOverLimit(double durationSeconds) {
  const double seconds = std::max(0.0, durationSeconds);
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(2 * seconds * 1000))) + kLimitMargin;
}

CConvertHandOver::CConvertHandOver(std::string sourcePath, HandOverSetup setup)
    : m_sourcePath(std::move(sourcePath)), m_setup(std::move(setup)) {}

std::string CConvertHandOver::ArgumentFile() const { return m_setup.tempFolder + kArgumentFileName; }

std::string CConvertHandOver::ResultFile() const { return m_setup.tempFolder + kResultFileName; }

void CConvertHandOver::Open() {
  // Skipped when there is no temp folder, since ResultFile would then be the bare file name.
  if (!m_setup.tempFolder.empty()) std::remove(ResultFile().c_str());
  m_state = EHandOverState::kIdle;
  m_resultPath.clear();
}

bool CConvertHandOver::Start() {
  if (m_state == EHandOverState::kWaiting) return false;
  m_message.clear();
  m_resultPath.clear();
  // One line carries the path: a line break in it would cut it short.
  if (m_sourcePath.find_first_of("\r\n") != std::string::npos) return Refuse(kLineBreakInPathText);
  const std::optional<double> duration = m_setup.duration ? m_setup.duration(m_sourcePath) : std::nullopt;
  if (!duration) return Refuse(kUnplayableSourceText);
  if (m_setup.tempFolder.empty()) return Refuse(TextWithPath(kFileNotSavedFormat, kArgumentFileName));
  // The argument file is written before Drovi starts, because Drovi reads the source path from it.
  if (!WriteFileAtomically(ArgumentFile(), m_sourcePath + "\n")) {
    return Refuse(TextWithPath(kFileNotSavedFormat, ArgumentFile()));
  }
  // A missing program is reported with ENOENT's error text; on this path and on a failed launch
  // the argument file is removed, so none stays behind after a failed start.
  if (!m_setup.drovi) {
    std::remove(ArgumentFile().c_str());
    return Refuse(StartFailureText({}, ENOENT));
  }
  if (!m_drovi.Start(*m_setup.drovi, {kHandOverWord})) {
    std::remove(ArgumentFile().c_str());
    return Refuse(StartFailureText(*m_setup.drovi, m_drovi.StartError()));
  }
  m_deadline = Clock::now() + (m_setup.limit ? *m_setup.limit : HandOverLimit(*duration));
  m_state = EHandOverState::kWaiting;
  return true;
}

bool CConvertHandOver::Refuse(std::string message) {
  m_message = std::move(message);
  m_state = EHandOverState::kIdle;
  return false;
}

EHandOverState CConvertHandOver::Fail(std::string message) {
  m_message = std::move(message);
  m_state = EHandOverState::kFailed;
  std::remove(ArgumentFile().c_str());
  return m_state;
}

std::optional<std::string> CConvertHandOver::ReadAnswer() const {
  // With no result file yet this returns nullopt and the wait goes on. A file that is read is
  // removed at once, so the same answer is not taken twice, and a file with no line gives an empty
  // answer.
  const auto lines = work_folders::ReadTextLines(ResultFile(), 1);
  if (!lines) return std::nullopt;
  std::remove(ResultFile().c_str());
  return lines->empty() ? std::string() : lines->front();
}

EHandOverState CConvertHandOver::Tick() {
  if (m_state != EHandOverState::kWaiting) return m_state;
  // Drovi's exit is looked at before its answer: an answer written before
  // the exit is then always seen.
  const bool droviEnded = m_drovi.Poll();
  if (const std::optional<std::string> answer = ReadAnswer()) {
    if (answer->empty()) return Fail(kConversionFailedText);
    m_resultPath = *answer;
    m_state = EHandOverState::kDone;
    std::remove(ArgumentFile().c_str());
    return m_state;
  }
  if (droviEnded) return Fail(kDroviEndedText);
  if (Clock::now() >= m_deadline) {
    m_drovi.Terminate(m_setup.killGrace);
    return Fail(kConversionTimedOutText);
  }
  return m_state;
}

void CConvertHandOver::Cancel() {
  if (m_state != EHandOverState::kWaiting) return;
  m_drovi.Terminate(m_setup.killGrace);
  m_state = EHandOverState::kIdle;
  m_message.clear();
  // Both files are removed, so an answer Drovi writes late cannot be taken by a later Tick.
  std::remove(ArgumentFile().c_str());
  std::remove(ResultFile().c_str());
}
