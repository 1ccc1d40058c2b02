// The frames of every geometric transition on a position-coded 32 x 24 pair
// (25 frames at 25 a second, L = 1), read back as maps of where each pixel
// came from and compared with the reviewed maps in golden/. Each distinct
// frame is stored once; the file lists which map each written frame is.
// ORVANTA_UPDATE_GOLDEN=1 rewrites the files instead (review them by eye
// before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_stepper.h"
#include "drovi/editing/transition_writer.h"
#include "tests/support/position_coded_pictures.h"
#include "tests/support/recording_transition_sink.h"

namespace {

// The size of every golden map and of the hand-worked cases; the header written into each file
// states it, so changing it makes each stored map disagree.
constexpr int kWidth = 32;
constexpr int kHeight = 24;

// One transition's frames compressed: each distinct pixel-source map stored once, and for each
// frame the number of its map.
struct Written {
  std::vector<std::string> maps;  // distinct, in order of first appearance
  std::vector<int> sequence;      // 1-based map number of each frame
};

// Only id, size and pictures are set, so the request's other fields keep their defaults; the
// golden test expects 25 frames from them.
Written WriteCoded(uint32_t id, int width, int height) {
  const std::vector<uint8_t> previous = PositionCodedPicture(width, height, 'P');
  const std::vector<uint8_t> next = PositionCodedPicture(width, height, 'N');
  TransitionRequest request;
  request.id = id;
  request.width = width;
  request.height = height;
  request.previous = previous;
  request.next = next;
  CRecordingTransitionSink sink(true);
  EXPECT_TRUE(WriteTransition(request, sink));
  Written written;
  std::map<std::string, int> numbers;
  for (const std::vector<uint8_t>& frame : sink.KeptFrames()) {
    const std::string map = PixelSourceMap(frame, width, height);
    // A repeated map finds its existing entry, and the proposed number is dropped; a new map gets
    // size + 1. Frames A, A, B, A give maps [A, B] and sequence 1 1 2 1.
    auto [at, added] = numbers.emplace(map, static_cast<int>(written.maps.size()) + 1);
    if (added) written.maps.push_back(map);
    written.sequence.push_back(at->second);
  }
  return written;
}

std::string GoldenPath(uint32_t id) {
  // Without ORVANTA_SOURCE_DIR the path is relative to the working directory.
  const char* source = std::getenv("ORVANTA_SOURCE_DIR");
  std::ostringstream path;
  // Ids below 10 get a leading zero: id 3 reads transition_03.txt, id 12 transition_12.txt.
  path << (source != nullptr ? source : ".") << "/tests/drovi/editing/golden/transition_" << (id < 10 ? "0" : "")
       << id << ".txt";
  return path.str();
}

std::string Header(uint32_t id) {
  std::ostringstream header;
  // Parse skips this line, so its wording never affects a comparison.
  header << "# " << TransitionDisplayName(id) << " (id " << id << "), " << kWidth << " x " << kHeight
         << ", 40000 us a frame, 1 s. Tokens: picture, column, row (base 36).\n";
  return header.str();
}

// Header, a "frames:" line of map numbers, then each map after a blank line and a "map N" line:
// the layout Parse reads back.
std::string Format(uint32_t id, const Written& written) {
  std::ostringstream text;
  text << Header(id) << "frames:";
  for (const int number : written.sequence) text << ' ' << number;
  text << '\n';
  for (size_t i = 0; i < written.maps.size(); ++i) text << "\nmap " << i + 1 << '\n' << written.maps[i];
  return text.str();
}

bool Parse(const std::string& text, Written& written) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  // The only failure Parse reports is a second line that does not start with "frames:".
  if (!std::getline(in, line) || line.rfind("frames:", 0) != 0) return false;
  // 7 is the length of "frames:"; the numbers follow it separated by spaces.
  std::istringstream numbers(line.substr(7));
  for (int n = 0; numbers >> n;) written.sequence.push_back(n);
  // Each "map" line opens a new map, and its number is not read: maps are numbered by their order
  // in the file.
  while (std::getline(in, line)) {
    if (line.rfind("map ", 0) == 0) {
      written.maps.emplace_back();
    } else if (!line.empty() && !written.maps.empty()) {
      // getline drops the newline, so it is put back to match PixelSourceMap's text; blank
      // separators and lines before the first map are skipped.
      written.maps.back() += line + '\n';
    }
  }
  return true;
}

// The rows where two maps differ, each expected above actual.
std::string Differences(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected);
  std::istringstream b(actual);
  std::string out;
  std::string left;
  std::string right;
  // Runs until both maps have no more rows, so extra rows on either side are reported too.
  for (int row = 0;; ++row) {
    const bool more = static_cast<bool>(std::getline(a, left));
    if (!static_cast<bool>(std::getline(b, right)) && !more) break;
    if (left != right) out += "row " + std::to_string(row) + "\n  expected " + left + "\n  actual   " + right + "\n";
    // Cleared so that once one map runs out of rows its side shows empty instead of its last row
    // again.
    left.clear();
    right.clear();
  }
  return out;
}

class TransitionGolden : public ::testing::TestWithParam<uint32_t> {};

}  // namespace

TEST_P(TransitionGolden, FramesMatchTheReviewedMaps) {
  const uint32_t id = GetParam();
  const Written written = WriteCoded(id, kWidth, kHeight);
  // 25 frames: 40000 us a frame over the 1-second default, as the header states.
  ASSERT_EQ(written.sequence.size(), 25u);
  const std::string path = GoldenPath(id);
  // Update mode writes the file from this run and skips, so in that mode nothing is compared.
  if (const char* update = std::getenv("ORVANTA_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    std::ofstream(path) << Format(id, written);
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream file(path);
  ASSERT_TRUE(file) << "no golden file " << path;
  std::stringstream text;
  text << file.rdbuf();
  Written golden;
  ASSERT_TRUE(Parse(text.str(), golden)) << path;
  // The whole frame order is compared first; the maps are then checked frame by frame through each
  // side's numbers.
  EXPECT_EQ(written.sequence, golden.sequence);
  for (size_t frame = 0; frame < written.sequence.size() && frame < golden.sequence.size(); ++frame) {
    // Map numbers are 1-based in both the file and Written.
    const size_t want = static_cast<size_t>(golden.sequence[frame]) - 1;
    const size_t got = static_cast<size_t>(written.sequence[frame]) - 1;
    // Stops on a golden file whose frames line names a map the file does not hold.
    ASSERT_LT(want, golden.maps.size());
    if (golden.maps[want] != written.maps[got]) {
      ADD_FAILURE() << "frame " << frame + 1 << " differs from map " << want + 1 << ":\n"
                    << Differences(golden.maps[want], written.maps[got]) << "whole frame:\n"
                    << written.maps[got];
      // Only the first differing frame is printed, with its differing rows and the whole actual
      // map.
      break;
    }
  }
}

// Range's end is exclusive: ids 3 to 18.
INSTANTIATE_TEST_SUITE_P(Ids, TransitionGolden, ::testing::Range(3u, 19u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return "Id" + std::to_string(info.param);
                         });

// A few pixels worked out by hand from the rules, independent of the files.
TEST(TransitionGeometry, PixelsWorkedOutByHand) {
  struct Case {
    const char* name;
    uint32_t id;
    int frame;
    int x;
    int y;
    const char* token;
  };
  // Tokens follow the header: picture letter, column, row in base 36, so "Nu5" is N's column 30,
  // row 5, and "N4n" is N's column 4, row 23, the last row of 24.
  const Case cases[] = {
      {"push from the left, g = 2: N's column 30 at column 0", 9, 0, 0, 5, "Nu5"},
      {"... and 31 at column 1", 9, 0, 1, 5, "Nv5"},
      {"... P pushed right by two", 9, 0, 2, 5, "P05"},
      {"push from the left ends on N", 9, 24, 7, 9, "N79"},
      {"push from the right: N's column 1 at the right edge", 10, 0, 31, 3, "N13"},
      {"... P's column 2 at the left edge", 10, 0, 0, 3, "P23"},
      {"staggered: upper half from the left", 11, 0, 0, 11, "Nub"},
      {"staggered: lower half from the right", 11, 0, 31, 12, "N1c"},
      {"slide down: N's last row on top", 13, 0, 4, 0, "N4n"},
      {"... P's first row below it", 13, 0, 4, 1, "P40"},
      {"slide up: N's first row at the bottom", 14, 0, 4, 23, "N40"},
      {"staggered rows: right half from the bottom", 15, 0, 20, 23, "Nk0"},
      {"staggered rows: P pushed up on the right", 15, 0, 20, 0, "Pk1"},
      {"staggered rows: left half from the top", 15, 0, 3, 0, "N3n"},
      {"fold: N's first half in column 0", 3, 0, 0, 7, "Nf7"},
      {"fold: N's second half in column 1", 3, 0, 1, 7, "Nv7"},
      {"fold: P squeezed from column 2, the later column winning", 3, 0, 2, 7, "P17"},
      {"fold from the right: P squeezed on the left", 4, 0, 0, 7, "P17"},
      {"fold from the right: N in the last column", 4, 0, 31, 7, "Nv7"},
      {"unfold at p = 0: N's last column on the centre line", 7, 0, 16, 4, "Nv4"},
      {"unfold: P elsewhere", 7, 0, 15, 4, "Pf4"},
      {"zoom: the running sum of 12 steps of 1/12 stays below 1, so N's row 12 wins the top row", 17, 0, 15, 11,
       "Nfc"},
      {"zoom: N's last pixel diagonally next to it", 17, 0, 16, 12, "Nvn"},
      {"zoom: P around it", 17, 0, 14, 11, "Peb"},
      {"shrink: N at the corner", 18, 0, 0, 0, "N00"},
      {"shrink: P from (1, 1), the later source winning", 18, 0, 1, 1, "P11"},
      {"squeeze from the top: N's last row ends the band", 5, 0, 6, 0, "N6n"},
      {"squeeze from the top: P's last row at the bottom", 5, 0, 6, 23, "P6n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Written written = WriteCoded(c.id, kWidth, kHeight);
    ASSERT_LT(static_cast<size_t>(c.frame), written.sequence.size());
    // The frame's map is found through its 1-based number in the sequence.
    const std::string& map = written.maps[static_cast<size_t>(written.sequence[c.frame]) - 1];
    EXPECT_EQ(MapToken(map, kWidth, c.x, c.y), c.token) << map;
  }
}

// Widths that leave row padding and odd sizes: every frame of every id holds
// only pixels of P and N in their own rows (no shear), the padding stays
// zero, and nothing is read or written outside the rows (ASan watches).
TEST(TransitionGeometry, PaddedAndOddSizesNeitherShearNorOverrun) {
  struct Size {
    int width;
    int height;
  };
  // Rows of 90, 99, 93, 6 and 3 bytes round up to 92, 100, 96, 8 and 4, so every size has padding;
  // odd heights and 1 x 1 test the edges.
  for (const Size size : {Size{30, 22}, Size{33, 25}, Size{31, 7}, Size{2, 2}, Size{1, 1}}) {
    for (uint32_t id = 3; id <= 18; ++id) {
      SCOPED_TRACE(testing::Message() << "id " << id << " at " << size.width << "x" << size.height);
      const std::vector<uint8_t> previous = PositionCodedPicture(size.width, size.height, 'P');
      const std::vector<uint8_t> next = PositionCodedPicture(size.width, size.height, 'N');
      // Exactly the picture's bytes: a read past them is an overrun.
      CTransitionStepper stepper(id, size.width, size.height, previous, next);
      // Bytes per row including padding, for 24-bit pixels.
      const uint32_t stride = DibStride(size.width, 24);
      while (stepper.BuildNext()) {
        const std::span<const uint8_t> picture = stepper.Picture();
        ASSERT_EQ(picture.size(), DibPictureBytes(size.width, size.height));
        const std::string map = PixelSourceMap(picture, size.width, size.height);
        ASSERT_EQ(map.find("???"), std::string::npos) << map;
        for (int row = 0; row < size.height; ++row) {
          for (uint32_t pad = static_cast<uint32_t>(size.width) * 3; pad < stride; ++pad) {
            ASSERT_EQ(picture[row * stride + pad], 0) << "row " << row;
          }
        }
        // The pushes and slides move whole rows and columns: each pixel
        // keeps its row (pushes) or its column (slides).
        for (int y = 0; y < size.height; ++y) {
          for (int x = 0; x < size.width; ++x) {
            // Rows are stored bottom-up: image row y is stored row height - 1 - y, 3 bytes a
            // pixel.
            const uint8_t* pixel = picture.data() + static_cast<size_t>(size.height - 1 - y) * stride + 3 * x;
            // Ids 9 to 12 (pushes) keep each pixel's row, checked in byte 1; ids 13 to 16 (slides)
            // keep its column, checked in byte 0.
            if (id >= 9 && id <= 12) {
              ASSERT_EQ(pixel[1], y) << map;
            }
            if (id >= 13 && id <= 16) {
              ASSERT_EQ(pixel[0], x) << map;
            }
          }
        }
      }
    }
  }
}

// The writer builds only the frames it writes; they equal the pictures the
// stepper builds position by position for the dialog's preview.
TEST(TransitionGeometry, WrittenFramesAreThePreviewsPictures) {
  const std::vector<uint8_t> previous = PositionCodedPicture(kWidth, kHeight, 'P');
  const std::vector<uint8_t> next = PositionCodedPicture(kWidth, kHeight, 'N');
  for (uint32_t id = 3; id <= 18; ++id) {
    SCOPED_TRACE(id);
    TransitionRequest request;
    request.id = id;
    request.width = kWidth;
    request.height = kHeight;
    // 125000 us a frame for the 1-second default gives 8 frames.
    request.microSecPerFrame = 125000;  // 8 frames: large groups, many unbuilt steps
    request.previous = previous;
    request.next = next;
    CRecordingTransitionSink sink(true);
    ASSERT_TRUE(WriteTransition(request, sink));
    CTransitionStepper stepper(id, kWidth, kHeight, previous, next);
    std::vector<std::vector<uint8_t>> built;
    while (stepper.BuildNext()) built.emplace_back(stepper.Picture().begin(), stepper.Picture().end());
    // Positions are split into 8 groups, rounded up; written frame f is the picture at 1-based
    // position min((f + 1) x group, Positions()). With 20 positions the group is 3 and the frames
    // show positions 3, 6, ..., 21 capped at 20.
    const int group = (stepper.Positions() + 7) / 8;
    ASSERT_EQ(sink.Frames(), 8);
    for (int frame = 0; frame < 8; ++frame) {
      const int position = std::min((frame + 1) * group, stepper.Positions());
      EXPECT_EQ(sink.KeptFrames()[frame], built[static_cast<size_t>(position) - 1]) << "frame " << frame;
    }
    // The preview starts over with a fresh fold.
    stepper.Restart();
    ASSERT_TRUE(stepper.BuildNext());
    EXPECT_EQ(std::vector<uint8_t>(stepper.Picture().begin(), stepper.Picture().end()), built.front());
  }
}
