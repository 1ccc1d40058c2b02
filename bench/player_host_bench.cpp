// The player host's CPU time per played second of a 640 × 480 web movie,
// next to ffplay -autoexit playing the source AVI, both on one private Xvfb
// with SDL's disk audio driver writing to /dev/null (real-time pacing).
//
// BM_HostCpuPerPlayedSecond: droviplayer-host on a page with the local QMV
// (Web 0), the player library registered in a private class store; "Play" on
// standard input, then GetCurrentPos every 250 ms until the movie's last
// second. CPU is the host's user + system time (/proc/PID/stat) from "Play"
// to the end, divided by the wall seconds played.
// BM_FfplayCpuPerPlayedSecond: ffplay -autoexit on the source AVI; its whole
// user + system time (wait4) divided by the movie's length.
// Counters: cpu_per_played_s and played_s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drovitong/export/qmv_converter.h"
#include "media/avi_writer.h"
#include "platform/product.h"
#include "platform/video_format.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSeconds = 10;
// One block per quarter second gives 40 blocks, and 25 frames a second give 250 frames over the
// ten seconds.
constexpr int kBlocks = kSeconds * 4;
constexpr int kFrames = kSeconds * 25;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A child process with pipes on its standard input and output.
class CChild {
 public:
  // Both pipes are close-on-exec, and dup2 gives the child descriptors without that flag, so only
  // its stdin and stdout survive exec; if a pipe cannot be made, the object keeps pid -1 and both
  // ends at -1.
  explicit CChild(const std::vector<std::string>& argv) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<char*> args;
    // execvp takes char*, hence the const_cast; the strings stay alive because argv belongs to the
    // caller.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    m_pid = ::fork();
    // The child exits with 127 when exec fails.
    if (m_pid == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent keeps the write end of the child's stdin and the read end of its stdout; closing
    // the other two ends lets the child see end of input once m_in closes.
    m_in = in[1];
    m_out = out[0];
  }
  // Sends SIGTERM and reaps the child unless Wait already ran; Wait sets m_pid to -1, so it is
  // never reaped twice.
  ~CChild() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      Wait();
    }
    if (m_in >= 0) ::close(m_in);
    if (m_out >= 0) ::close(m_out);
  }
  pid_t Pid() const { return m_pid; }
  void WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    // The write is best-effort: its result is dropped, and nothing is written once m_in is -1.
    if (m_in >= 0) (void)!::write(m_in, text.data(), text.size());
  }
  // The next line printed within the deadline, or empty.
  std::string ReadLine(std::chrono::milliseconds deadline) {
    // Text already buffered is searched first, so a line read earlier comes back without waiting;
    // each poll waits only for what is left of the deadline.
    const auto end = Clock::now() + deadline;
    for (;;) {
      const size_t newline = m_pending.find('\n');
      if (newline != std::string::npos) {
        std::string line = m_pending.substr(0, newline);
        m_pending.erase(0, newline + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0 || m_out < 0) return std::string();
      pollfd wait{m_out, POLLIN, 0};
      // A poll timeout or interruption loops back to the deadline check.
      if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[1024];
      const ssize_t got = ::read(m_out, buffer, sizeof buffer);
      // End of file or a read error gives an empty line, the same as a timeout.
      if (got <= 0) return std::string();
      m_pending.append(buffer, static_cast<size_t>(got));
    }
  }
  // Waits for the end; the child's user + system seconds.
  double Wait() {
    int status = 0;
    rusage usage{};
    ::wait4(m_pid, &status, 0, &usage);
    m_pid = -1;
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
  }

 private:
  pid_t m_pid = -1;
  int m_in = -1;
  int m_out = -1;
  std::string m_pending;
};

// User + system seconds of a running process.
double ProcessCpuSeconds(pid_t pid) {
  // The name in parentheses may hold spaces, so parsing starts after the last ')', at field 3 (the
  // state); fields 14 and 15 are user and system time in clock ticks.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  // Ticks over ticks per second: 250 ticks at 100 Hz is 2.5 s.
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The private X server, the environment and the movies, made once and
// removed at exit.
struct Stage {
  std::string dir;
  std::string avi;
  std::string page;
  std::string error;
  pid_t xvfb = -1;
  // Runs at static destruction: terminates and reaps Xvfb, then deletes the whole stage folder.
  ~Stage() {
    if (xvfb > 0) {
      ::kill(xvfb, SIGTERM);
      ::waitpid(xvfb, nullptr, 0);
    }
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

// The source AVI has 40 blocks of 48000 bytes, each 12000 stereo 16-bit samples of a 440 Hz sine
// (a quarter second at 48 kHz), and each block is followed by its frames.
bool WriteOwnMovie(const std::string& path) {
  CAviWriter writer(Rgb24Format(kWidth, kHeight), 40000, 25000);
  if (!writer.OpenFile(path)) return false;
  std::vector<std::uint8_t> sound(48000);
  std::vector<std::uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 3);
  for (int block = 0, frame = 0, sample = 0; block < kBlocks; ++block) {
    // sample keeps counting across blocks, so the sine runs on without a jump between blocks.
    for (size_t i = 0; i < sound.size() / 4; ++i, ++sample) {
      const auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * sample / 48000.0));
      for (int channel = 0; channel < 2; ++channel) {
        sound[4 * i + 2 * channel] = static_cast<std::uint8_t>(value);
        sound[4 * i + 2 * channel + 1] = static_cast<std::uint8_t>(value >> 8);
      }
    }
    if (!writer.WriteAudioBlock(sound.data(), static_cast<std::uint32_t>(sound.size()))) return false;
    // Frames per block follow (block + 1) × 250 / 40, giving 6, 6, 6, 7 in turn and 250 in all.
    for (; frame < (block + 1) * kFrames / kBlocks; ++frame) {
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          std::uint8_t* p = picture.data() + (static_cast<size_t>(y) * kWidth + x) * 3;
          // The horizontal gradient shifts 4 pixels per frame, so the picture moves.
          p[0] = static_cast<std::uint8_t>((x + frame * 4) * 200 / kWidth);
          p[1] = static_cast<std::uint8_t>(y * 200 / kHeight);
          p[2] = static_cast<std::uint8_t>(60 + frame % 100);
        }
      if (!writer.WriteVideoFrame(picture.data(), static_cast<std::uint32_t>(picture.size())))
        return false;
    }
  }
  return writer.WriteIndex() && writer.Close();
}

// The object is 12 pixels taller than the movie's Height parameter, and Src names the QMV made
// from the source AVI.
std::string Page(const std::string& qmv) {
  const std::string w = std::to_string(kWidth), h = std::to_string(kHeight);
  return "<HTML><HEAD><TITLE>bench</TITLE></HEAD><BODY><OBJECT CLASSID=\"CLSID:" +
         std::string(kPlayerClassId) + "\" width=\"" + w + "\" height=\"" +
         std::to_string(kHeight + 12) + "\"><PARAM NAME=\"Width\" value=\"" + w +
         "\"><PARAM NAME=\"Height\" value=\"" + h + "\"><PARAM NAME=\"Src\" value=\"" + qmv +
         "\"><PARAM NAME=\"Web\" value=\"0\"></OBJECT></BODY></HTML>\n";
}

bool StartXvfb(Stage& stage) {
  // Display numbers start at 90 plus the pid modulo 50, so parallel runs tend to differ, and a
  // number whose socket exists is skipped; the first free number is tried alone, and if its socket
  // does not appear within 10 s the function gives up.
  for (int display = 90 + ::getpid() % 50; display < 200; ++display) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    if (std::filesystem::exists(socket)) continue;
    const std::string name = ":" + std::to_string(display);
    stage.xvfb = ::fork();
    if (stage.xvfb == 0) {
      ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end && !std::filesystem::exists(socket))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!std::filesystem::exists(socket)) return false;
    ::setenv("DISPLAY", name.c_str(), 1);
    return true;
  }
  return false;
}

void MakeStage(Stage& made) {
  made.dir = (std::filesystem::temp_directory_path() /
              ("player_host_bench_" + std::to_string(::getpid())) / "")
                 .string();
  std::filesystem::create_directories(made.dir + "config/orvanta");
  std::filesystem::create_directories(made.dir + "software");
  // An empty file carries the program's name in the software folder, and registry.conf points data
  // and software at the stage folder; XDG_CONFIG_HOME below points at the stage's config folder.
  std::ofstream(made.dir + "software/" + kDroviProgramName) << "";
  std::ofstream(made.dir + "config/orvanta/registry.conf")
      << "[Software\\drovi]\ndata=" << made.dir << "\nsoftware=" << made.dir << "software/\n";
  ::setenv("XDG_CONFIG_HOME", (made.dir + "config").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  made.avi = made.dir + "source.avi";
  const std::string qmv = made.dir + "movie.qmv";
  // cancel is never set, so the conversion runs until it ends.
  std::atomic<bool> cancel{false};
  QmvConversionProgress progress;
  if (!WriteOwnMovie(made.avi) || ConvertToQmv(made.avi, qmv, cancel, progress) != EQmvConversion::kDone) {
    made.error = "the movie could not be made";
    return;
  }
  made.page = made.dir + "page.html";
  std::ofstream(made.page) << Page(qmv);
  CChild registration({ORVANTA_PLAYER_HOST_PROGRAM, "--register", ORVANTA_DROVIPLAYER_LIBRARY});
  // The registration must print 0x00000000 as its first line within 20 s; any other answer or
  // silence sets the error.
  if (registration.ReadLine(std::chrono::seconds(20)) != "0x00000000") {
    made.error = "the player library did not register";
    return;
  }
  if (!StartXvfb(made)) made.error = "no Xvfb";
}

Stage& TheStage() {
  static Stage stage;
  // The comma expression runs MakeStage once, on first use, and a function-local static makes that
  // thread-safe; later calls return the same stage, its error included.
  static const bool made = (MakeStage(stage), true);
  (void)made;
  return stage;
}

void BM_HostCpuPerPlayedSecond(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.error.empty()) {
    state.SkipWithError(stage.error.c_str());
    return;
  }
  // The movie's last answer: trunc((chunks - 1) × 0.25 × 0.97).
  const long last = static_cast<long>((kBlocks - 1) * 0.25 * 0.97);
  for (auto _ : state) {
    CChild host({ORVANTA_PLAYER_HOST_PROGRAM, stage.page});
    // The first GetCurrentPos, with 20 s to answer, waits until the host is up; cpuBefore is read
    // after it, so loading the page is not counted.
    host.WriteLine("GetCurrentPos");
    if (host.ReadLine(std::chrono::seconds(20)).rfind("GetCurrentPos = ", 0) != 0) {
      state.SkipWithError("the host did not answer");
      return;
    }
    const double cpuBefore = ProcessCpuSeconds(host.Pid());
    host.WriteLine("Play");
    const Clock::time_point start = Clock::now();
    long pos = 0;
    // Polls on absolute 250 ms ticks until the position reaches last, (40 − 1) × 0.25 × 0.97 =
    // 9.46 truncated to 9, or until 15 s have passed.
    for (int tick = 1; pos < last && Clock::now() - start < std::chrono::seconds(kSeconds + 5); ++tick) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(250) * tick);
      host.WriteLine("GetCurrentPos");
      const std::string answer = host.ReadLine(std::chrono::seconds(5));
      // substr(16) skips the 16 characters of "GetCurrentPos = "; any other answer leaves pos as
      // it was.
      if (answer.rfind("GetCurrentPos = ", 0) == 0) pos = std::stol(answer.substr(16));
    }
    // played is the wall time from Play to the last poll, so the counter is host CPU per wall
    // second.
    const double played = Seconds(Clock::now() - start);
    const double cpu = ProcessCpuSeconds(host.Pid()) - cpuBefore;
    // When the position never reaches last the benchmark is skipped, and ~CChild then terminates
    // the host.
    if (pos < last) {
      state.SkipWithError("the control did not play the movie to its end");
      return;
    }
    state.counters["cpu_per_played_s"] = cpu / played;
    state.counters["played_s"] = played;
  }
}

void BM_FfplayCpuPerPlayedSecond(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.error.empty()) {
    state.SkipWithError(stage.error.c_str());
    return;
  }
  for (auto _ : state) {
    // start is taken before the fork, so played_s includes ffplay's start-up.
    const Clock::time_point start = Clock::now();
    CChild ffplay({"ffplay", "-autoexit", "-loglevel", "quiet", "-x", std::to_string(kWidth), "-y",
                   std::to_string(kHeight), stage.avi});
    // Wait covers ffplay's whole life, start-up included, and the CPU is divided by the movie's
    // length rather than the wall time.
    const double cpu = ffplay.Wait();
    state.counters["cpu_per_played_s"] = cpu / kSeconds;
    state.counters["played_s"] = Seconds(Clock::now() - start);
  }
}

// One iteration each, since real-time playback makes every run last about ten seconds.
BENCHMARK(BM_HostCpuPerPlayedSecond)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FfplayCpuPerPlayedSecond)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
