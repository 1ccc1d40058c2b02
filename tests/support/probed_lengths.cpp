/*
 * Runs ffprobe with packet counting and csv output, then reads one line per stream by its codec
 * type. A stream type that never appears leaves its length at -1.
 */
#include "tests/support/probed_lengths.h"

#include <cstdlib>
#include <sstream>

#include "tests/support/process.h"

ProbedLengths ProbeStreamLengths(const std::string& path) {
  ProbedLengths lengths;
  const CommandResult run = RunCommand("ffprobe -v error -count_packets -show_entries "
                                       "stream=codec_type,duration,sample_rate,nb_read_packets -of csv=p=0 " +
                                       ShellQuote(path) + " 2>/dev/null");
  std::istringstream lines(run.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string type;
    std::getline(fields, type, ',');
    if (type == "video") {
      // codec_type,duration,nb_read_packets
      std::string duration;
      std::getline(fields, duration, ',');
      // atof gives 0 for a field it cannot read, such as N/A.
      lengths.pictureSeconds = std::atof(duration.c_str());
    } else if (type == "audio") {
      // codec_type,sample_rate,duration,nb_read_packets
      std::string rate;
      std::string duration;
      std::string packets;
      std::getline(fields, rate, ',');
      std::getline(fields, duration, ',');
      std::getline(fields, packets, ',');
      const double hz = std::atof(rate.c_str());
      // For example, 94 packets at 48000 Hz give 94 × 1536 / 48000 ≈ 3.008 s. A zero or unreadable
      // rate leaves soundSeconds at -1.
      if (hz > 0) lengths.soundSeconds = std::atof(packets.c_str()) * 1536.0 / hz;
    }
  }
  return lengths;
}
