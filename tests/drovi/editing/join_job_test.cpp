// The join over the suite's own movies written by the installed XviD and
// AC-3 encoders: how each clip is written (copied, frames dropped or
// repeated, centred on black), three clips with transitions as ffmpeg reads
// them, picture and sound in step at 25 and 30 frames a second, stand-ins
// for what cannot be read, and the failures that end a join.
#include "drovi/editing/join_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drovi/editing/dib_picture.h"
#include "drovi/editing/transition_schedule.h"
#include "drovi/editing/transition_writer.h"
#include "media/avi_examiner.h"
#include "tests/drovi/editing/join_test_movies.h"
#include "tests/media/avi_examiner_fixtures.h"
#include "tests/support/avi_chunk_list.h"
#include "tests/support/decoded_sound.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// One output chunk as the tests compare them.
struct Chunk {
  std::string id;
  std::string data;
  uint32_t flags;
  bool operator==(const Chunk&) const = default;
};

std::vector<Chunk> ChunksOf(const AviChunkList& list) {
  std::vector<Chunk> chunks;
  for (const AviMovieChunk& chunk : list.chunks) chunks.push_back({chunk.id, chunk.data, chunk.indexFlags});
  return chunks;
}

// The video chunks of a list, in order.
std::vector<AviMovieChunk> VideoChunks(const AviChunkList& list) {
  std::vector<AviMovieChunk> video;
  for (const AviMovieChunk& chunk : list.chunks)
    if (chunk.id == "00dc") video.push_back(chunk);
  return video;
}

int CountChunks(const AviChunkList& list, const char* id) {
  return static_cast<int>(
      std::count_if(list.chunks.begin(), list.chunks.end(), [&](const AviMovieChunk& c) { return c.id == id; }));
}

// A top-down RGB picture (ffmpeg's) as a bottom-up BGR one (the suite's).
std::vector<uint8_t> RgbToDib(const std::vector<uint8_t>& rgb, int width, int height) {
  std::vector<uint8_t> dib(DibPictureBytes(width, height));
  const DibPicture picture = ViewDibPicture(std::span<uint8_t>(dib), width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) picture.Row(y)[3 * x + c] = rgb[(static_cast<size_t>(y) * width + x) * 3 + 2 - c];
  return dib;
}

// Keeps every frame of a transition built in memory.
class CFrameKeeper : public ITransitionSink {
 public:
  bool WriteVideoFrame(const uint8_t* frame, uint32_t size) override {
    frames.emplace_back(frame, frame + size);
    return true;
  }
  bool WriteSilence() override { return true; }
  std::vector<std::vector<uint8_t>> frames;
};

// A compressor that fails from a given frame on: a write error in the middle
// of a join.
class CFailingCompressor : public IAviVideoCompressor {
 public:
  CFailingCompressor(std::unique_ptr<IAviVideoCompressor> real, int frames)
      : m_real(std::move(real)), m_frames(frames) {}
  bool Open(const BitmapInfoHeader& input) override { return m_real->Open(input); }
  void SetFramePeriod(uint32_t period) override { m_real->SetFramePeriod(period); }
  BitmapInfoHeader OutputFormat() const override { return m_real->OutputFormat(); }
  uint32_t MaxCompressedSize() const override { return m_real->MaxCompressedSize(); }
  bool CompressFrame(std::span<const uint8_t> frame, std::span<uint8_t> output, uint32_t& size,
                     uint32_t& keyFlag) override {
    return m_frames-- > 0 && m_real->CompressFrame(frame, output, size, keyFlag);
  }

 private:
  std::unique_ptr<IAviVideoCompressor> m_real;
  int m_frames;
};

class JoinMovieThreads : public ::testing::Test {
 protected:
  // Writes the movies and opens them as clips, in order.
  std::vector<CSourceClip*> Clips(const std::vector<OwnMovie>& movies) {
    std::vector<CSourceClip*> clips;
    for (const OwnMovie& movie : movies) {
      const std::string path = m_dir.File("clip" + std::to_string(m_clips.size()) + ".avi");
      EXPECT_TRUE(WriteOwnMovie(path, movie)) << path;
      m_clips.push_back(OpenClip(path));
      clips.push_back(m_clips.back().get());
    }
    return clips;
  }
  // Joins the clips into joined.avi; the job's end state.
  EJobState Join(const std::vector<CSourceClip*>& clips, std::string* error = nullptr,
                 const AviCodecSet& codecs = InstalledAviCodecs()) {
    CJoinJob job(clips, Output(), {}, codecs);
    if (!job.Prepare()) {
      if (error != nullptr) *error = job.ErrorText();
      return job.State();
    }
    m_plan = job.Plan();
    return RunJob(job, error);
  }
  std::string Output() const { return m_dir.File("joined.avi"); }
  AviChunkList Joined() const { return ReadAviChunkList(ReadFileBytes(Output())); }
  // The video chunks a copied clip gives the joined movie: its counted
  // frames in file order, within its chunk quota, and a placeholder for each
  // frame the quota leaves out.
  static std::vector<Chunk> CopiedChunks(CSourceClip& clip) {
    const AviChunkList source = ReadAviChunkList(ReadFileBytes(clip.Path()));
    const ClipReadStatistics statistics = clip.ReadStatistics();
    std::vector<Chunk> chunks;
    int frames = 0;
    for (int i = 0; i < statistics.chunksToRead && i < static_cast<int>(source.chunks.size()); ++i) {
      const AviMovieChunk& chunk = source.chunks[static_cast<size_t>(i)];
      if (chunk.id != "00dc" || frames++ >= statistics.frames) continue;
      chunks.push_back({chunk.id, chunk.data, chunk.indexFlags});
    }
    for (; frames < statistics.frames; ++frames) chunks.push_back({"00dc", std::string(1, '\0'), 0});
    return chunks;
  }
  // Video and sound durations differ by no more than the clips' own
  // difference plus one frame per transition (and a frame for rounding).
  void ExpectInStep(const std::vector<CSourceClip*>& clips, int transitions) {
    double own = 0;
    for (CSourceClip* clip : clips) {
      const ClipReadStatistics s = clip->ReadStatistics();
      own += std::fabs(s.frames * s.framePeriodUs * 1e-6 - s.soundBlocks * 0.25);
    }
    const double frame = m_plan.microSecPerFrame * 1e-6;
    const double video = ProbedStreamEnd(Output(), "v");
    const double sound = ProbedStreamEnd(Output(), "a");
    EXPECT_GT(video, 0);
    EXPECT_GT(sound, 0);
    EXPECT_LE(std::fabs(video - sound), own + transitions * frame + frame)
        << "video " << video << " s, sound " << sound << " s, clips' own difference " << own << " s";
  }

  CTempDir m_dir;
  std::vector<std::unique_ptr<CSourceClip>> m_clips;
  JoinPlan m_plan;
};

}  // namespace

TEST_F(JoinMovieThreads, RecodedClipsWriteBFramesPerBlock) {
  struct Case {
    const char* name;
    OwnMovie setting;  // more sound blocks: sets B
    OwnMovie clip;
    std::vector<int> framesPerBlock;  // of the clip in the joined movie
  };
  const Case cases[] = {
      {"drop: B 6.25, c 7.5", {25, 160, 120, 12}, {30, 160, 120, 9}, {6, 6, 6, 7, 6, 6, 6, 7, 6}},
      {"repeat: B 7.5, c 6.25", {30, 160, 120, 12}, {25, 160, 120, 9}, {7, 7, 7, 9, 7, 7, 7, 9, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CSourceClip*> clips = Clips({c.setting, c.clip});
    std::string error;
    ASSERT_EQ(Join(clips, &error), EJobState::kDone) << error;
    const AviChunkList joined = Joined();
    ASSERT_TRUE(joined.complete);
    EXPECT_EQ(joined.microSecPerFrame, OwnMoviePeriod(c.setting.fps));
    EXPECT_EQ(joined.videoRate, static_cast<uint32_t>(c.setting.fps) * 1000);
    const std::vector<int> perBlock = joined.FramesPerBlock();
    ASSERT_GE(perBlock.size(), c.framesPerBlock.size());
    EXPECT_EQ(std::vector<int>(perBlock.end() - static_cast<long>(c.framesPerBlock.size()), perBlock.end()),
              c.framesPerBlock);
    // The first recoded frame after the copied clip is a key frame.
    const std::vector<AviMovieChunk> video = VideoChunks(joined);
    const size_t first = static_cast<size_t>(clips[0]->ReadStatistics().frames);
    ASSERT_LT(first, video.size());
    EXPECT_EQ(video[first].indexFlags, kAviIndexKeyFrame);
    m_clips.clear();
  }
}

TEST_F(JoinMovieThreads, CopiedClipsKeepTheirVideoChunksAndFlags) {
  struct Case {
    const char* name;
    std::vector<OwnMovie> movies;
  };
  const Case cases[] = {
      {"one clip, no transition", {{25, 160, 120, 9}}},
      // 7 blocks end inside the quota's last block: one frame stands in.
      {"two clips", {{25, 160, 120, 8}, {25, 160, 120, 6, true, 40}}},
      {"30 a second", {{30, 128, 96, 9}, {30, 128, 96, 7, true, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CSourceClip*> clips = Clips(c.movies);
    // A transition after the last clip is never written.
    clips.back()->SetTransitionId(2);
    std::string error;
    ASSERT_EQ(Join(clips, &error), EJobState::kDone) << error;
    std::vector<Chunk> expected;
    int blocks = 0;
    for (CSourceClip* clip : clips) {
      const std::vector<Chunk> copied = CopiedChunks(*clip);
      expected.insert(expected.end(), copied.begin(), copied.end());
      blocks += clip->ReadStatistics().soundBlocks;
    }
    const AviChunkList joined = Joined();
    ASSERT_TRUE(joined.complete);
    std::vector<Chunk> video = ChunksOf(joined);
    std::erase_if(video, [](const Chunk& chunk) { return chunk.id != "00dc"; });
    EXPECT_TRUE(video == expected) << "the joined video chunks differ from the clips' own";
    // Every sound block of every clip, encoded anew.
    EXPECT_EQ(CountChunks(joined, "01wb"), blocks);
    m_clips.clear();
  }
}

TEST_F(JoinMovieThreads, ASmallerClipIsCentredOnBlack) {
  const std::vector<CSourceClip*> clips = Clips({{25, 160, 120, 9}, {25, 128, 96, 5}});
  std::string error;
  ASSERT_EQ(Join(clips, &error), EJobState::kDone) << error;
  EXPECT_EQ(m_plan.width, 160);
  EXPECT_EQ(m_plan.height, 120);
  const auto pictures = DecodePicturesWithFfmpeg(Output(), "rgb24", 160, 120);
  const size_t first = static_cast<size_t>(clips[0]->ReadStatistics().frames);
  ASSERT_GT(pictures.size(), first + 3);
  // The clip's third frame with 16 black columns each side and 12 rows.
  const std::vector<uint8_t> shown = RgbToDib(pictures[first + 2], 160, 120);
  const ConstDibPicture out = ViewDibPicture(std::span<const uint8_t>(shown), 160, 120);
  std::vector<uint8_t> inner(DibPictureBytes(128, 96));
  const DibPicture innerView = ViewDibPicture(std::span<uint8_t>(inner), 128, 96);
  int bright = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      const uint8_t* p = out.Row(y) + 3 * x;
      if (x >= 16 && x < 144 && y >= 12 && y < 108) {
        std::copy(p, p + 3, innerView.Row(y - 12) + 3 * (x - 16));
      } else {
        bright += (p[0] + p[1] + p[2]) > 3 * 24;
      }
    }
  EXPECT_LT(bright, 20) << "the border is not black";
  EXPECT_GT(PictureSnr(MovingTestPicture(128, 96, 2), inner), 25.0);
}

TEST_F(JoinMovieThreads, ThreeClipsWithTransitions) {
  const std::vector<CSourceClip*> clips =
      Clips({{25, 320, 240, 9}, {25, 320, 240, 9, true, 100}, {25, 320, 240, 9, true, 200}});
  clips[0]->SetTransitionId(2);
  clips[1]->SetTransitionId(9);
  std::string error;
  ASSERT_EQ(Join(clips, &error), EJobState::kDone) << error;
  const AviChunkList joined = Joined();
  ASSERT_TRUE(joined.complete);

  // The transitions write what the clip issue's counts say, between the
  // clips' own frames and blocks.
  const TransitionCounts dissolve = CountTransition(2, 320, 240, 40000, 1);
  const TransitionCounts push = CountTransition(9, 320, 240, 40000, 1);
  int frames = 0;
  int blocks = 0;
  for (CSourceClip* clip : clips) {
    frames += clip->ReadStatistics().frames;
    blocks += clip->ReadStatistics().soundBlocks;
  }
  EXPECT_EQ(CountChunks(joined, "00dc"), frames + dissolve.Frames() + push.Frames());
  EXPECT_EQ(CountChunks(joined, "01wb"), blocks + dissolve.silentBlocks + push.silentBlocks);

  // Each encoded run after copied chunks starts on a key frame, and so does
  // each copied clip.
  const std::vector<AviMovieChunk> video = VideoChunks(joined);
  const int a = clips[0]->ReadStatistics().frames;
  const int b = clips[1]->ReadStatistics().frames;
  const std::vector<int> runStarts = {0, a, a + dissolve.Frames(), a + dissolve.Frames() + b,
                                      a + dissolve.Frames() + b + push.Frames()};
  for (const int start : runStarts) {
    ASSERT_LT(static_cast<size_t>(start), video.size());
    EXPECT_EQ(video[static_cast<size_t>(start)].indexFlags, kAviIndexKeyFrame) << "video chunk " << start;
  }

  // ffmpeg decodes the whole movie, the sound across its seams too, without
  // a word.
  for (const std::string& line : FfmpegDecodeComplaints(Output())) ADD_FAILURE() << "ffmpeg: " << line;
  EXPECT_EQ(ProbedStreamEntry(Output(), "v", "codec_tag_string"), "XVID");
  EXPECT_EQ(ProbedStreamEntry(Output(), "a", "codec_name,sample_rate,channels"), "ac3,48000,2");

  // The decoded transitions match the ones built in memory from the
  // decoded last frame before them and the next clip's first frame.
  const auto pictures = DecodePicturesWithFfmpeg(Output(), "rgb24", 320, 240);
  ASSERT_EQ(pictures.size(), video.size());
  struct Seam {
    uint32_t id;
    int first;  // the transition's first frame in the movie
    const CSourceClip* next;
  };
  for (const Seam& seam : {Seam{2, a, clips[1]}, Seam{9, a + dissolve.Frames() + b, clips[2]}}) {
    SCOPED_TRACE(seam.id);
    const std::vector<uint8_t> previous = RgbToDib(pictures[static_cast<size_t>(seam.first - 1)], 320, 240);
    TransitionRequest request;
    request.id = seam.id;
    request.width = 320;
    request.height = 240;
    request.microSecPerFrame = 40000;
    request.previous = previous;
    request.next = seam.next->FirstFrame();
    CFrameKeeper built;
    ASSERT_TRUE(WriteTransition(request, built));
    for (size_t i = 0; i < built.frames.size(); ++i) {
      const std::vector<uint8_t> decoded = RgbToDib(pictures[static_cast<size_t>(seam.first) + i], 320, 240);
      EXPECT_GT(PictureSnr(built.frames[i], decoded), 30.0) << "transition frame " << i;
    }
  }
}

TEST_F(JoinMovieThreads, PictureAndSoundStayInStep) {
  struct Case {
    const char* name;
    std::vector<OwnMovie> movies;
  };
  const Case cases[] = {
      {"25 a second", {{25, 160, 120, 11}, {25, 160, 120, 8, true, 60}, {25, 160, 120, 10, true, 120}}},
      {"30 a second", {{30, 160, 120, 11}, {30, 160, 120, 8, true, 60}, {30, 160, 120, 10, true, 120}}},
      {"30 and 25 recoded into 25", {{25, 160, 120, 11}, {30, 160, 120, 9, true, 60}, {25, 128, 96, 10, true, 120}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CSourceClip*> clips = Clips(c.movies);
    clips[0]->SetTransitionId(2);
    clips[1]->SetTransitionId(9);
    std::string error;
    ASSERT_EQ(Join(clips, &error), EJobState::kDone) << error;
    ExpectInStep(clips, 2);
    m_clips.clear();
  }
}

TEST_F(JoinMovieThreads, StandInsKeepTheClipsAfterInStep) {
  // The middle clip has an unreadable frame and an unreadable sound block;
  // the last has no sound at all.
  const std::vector<CSourceClip*> clips =
      Clips({{25, 160, 120, 10}, {25, 160, 120, 8, true, 60}, {25, 160, 120, 6, false, 120}});
  const std::string damaged = clips[1]->Path();
  m_clips[1].reset();
  {
    CAviInspector inspector;
    ASSERT_TRUE(inspector.OpenOwnMovie(damaged));
    const std::vector<AviIndexEntry> index = inspector.Index();
    const uint64_t movieList = inspector.MovieListOffset();
    inspector.Close();
    std::string bytes = ReadFileBytes(damaged);
    // The fourth entry (a frame) and the fifteenth (a sound block) no longer
    // agree with their chunks.
    for (const size_t entry : {size_t{3}, size_t{14}}) {
      PutFileU32(bytes, movieList + index[entry].offset + 4, index[entry].size + 2);
    }
    ASSERT_EQ(index[3].chunkId, kAviVideoChunkId);
    ASSERT_EQ(index[14].chunkId, kAviAudioChunkId);
    WriteFileBytes(damaged, bytes);
  }
  m_clips[1] = OpenClip(damaged);
  std::vector<CSourceClip*> list = {m_clips[0].get(), m_clips[1].get(), m_clips[2].get()};
  std::string error;
  ASSERT_EQ(Join(list, &error), EJobState::kDone) << error;
  const AviChunkList joined = Joined();
  ASSERT_TRUE(joined.complete);
  int frames = 0;
  int blocks = 0;
  for (CSourceClip* clip : list) frames += clip->ReadStatistics().frames;
  for (CSourceClip* clip : list) blocks += clip->ReadStatistics().soundBlocks;
  EXPECT_EQ(list[2]->ReadStatistics().soundBlocks, 0);
  EXPECT_EQ(CountChunks(joined, "00dc"), frames);
  // The clip without sound: one silent block ahead of every 6.25 frames.
  const int silent = (list[2]->ReadStatistics().frames * 4 + 24) / 25;
  EXPECT_EQ(CountChunks(joined, "01wb"), blocks + silent);
  ExpectInStep(list, 0);
  // The frame that could not be read is a one-byte placeholder.
  const std::vector<AviMovieChunk> video = VideoChunks(joined);
  const size_t placeholder = static_cast<size_t>(list[0]->ReadStatistics().frames) + 2;
  EXPECT_EQ(video[placeholder].data.size(), 1u);
}

TEST_F(JoinMovieThreads, FailuresEndTheJobWithTheReason) {
  CMessageBoxRecorder boxes;
  const std::vector<CSourceClip*> clips = Clips({{25, 160, 120, 6}, {30, 160, 120, 6}});
  struct Case {
    const char* name;
    std::string output;
    AviCodecSet codecs;
    std::string reason;  // the start of the reason
    bool prepared;       // the failure comes from the running job
  };
  AviCodecSet noAc3 = InstalledAviCodecs();
  noAc3.makeAudioEncoder = nullptr;
  AviCodecSet failing = InstalledAviCodecs();
  failing.makeVideoCompressor = [] {
    return std::unique_ptr<IAviVideoCompressor>(new CFailingCompressor(InstalledAviCodecs().makeVideoCompressor(), 3));
  };
  const Case cases[] = {
      {"output is a clip", clips[1]->Path(), InstalledAviCodecs(), CEditingJob::kOutputIsClipText, false},
      {"unwritable output", m_dir.File("missing/joined.avi"), InstalledAviCodecs(), "동영상 파일을 만들 수 없습니다.",
       false},
      {"no AC-3", m_dir.File("a.avi"), noAc3, CAviWriter::kAc3MissingText, false},
      {"a write fails", m_dir.File("b.avi"), failing, CJoinJob::kWriteFailedText, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string clipBytes = ReadFileBytes(clips[1]->Path());
    CJoinJob job(clips, c.output, {}, c.codecs);
    EXPECT_EQ(job.Prepare(), c.prepared);
    if (c.prepared) RunJob(job);
    EXPECT_EQ(job.State(), EJobState::kFailed);
    EXPECT_EQ(job.ErrorText().rfind(c.reason, 0), 0u) << job.ErrorText();
    EXPECT_EQ(ReadFileBytes(clips[1]->Path()), clipBytes) << "a clip was written";
    // A job that fails keeps no output.
    if (c.prepared) {
      EXPECT_FALSE(std::filesystem::exists(c.output));
    }
  }
  // Only the missing AC-3 encoder was told by the writer itself.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, CAviWriter::kAc3MissingText);

  // A clip whose file is gone.
  std::filesystem::remove(clips[0]->Path());
  CJoinJob job(clips, m_dir.File("c.avi"));
  EXPECT_FALSE(job.Prepare());
  EXPECT_EQ(job.ErrorText(), std::string(CEditingJob::kClipMissingText) + "\n" + clips[0]->Path());
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("c.avi")));
}
