/*
 * Opens a local media file with FFmpeg and turns it into decoded units: video frames as 24-bit
 * pictures and sound as 16-bit PCM with at most two channels, each stamped in kUnits relative to
 * the file's first time stamp. Open probes the file and opens the best video and audio decoders
 * into State. ReadUnits reads packets, feeds each to its decoder and converts the frames that come
 * back, until at least one unit is out or the file has ended. Seek flushes the decoders and sets
 * skipUntil, so units ending before the target are dropped.
 */
#include "platform/media_file_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The time base of every unit time; ToUnits and the av_rescale calls convert stream times into it.
constexpr AVRational kUnits{1, static_cast<int>(kUnitsPerSecond)};

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

struct Decoder {
  int index = -1;
  AVStream* stream = nullptr;
  AVCodecContext* context = nullptr;

  // avcodec_free_context accepts a null context, so destroying a Decoder that never opened has no
  // effect.
  ~Decoder() { avcodec_free_context(&context); }
  bool Valid() const { return context != nullptr; }
};

bool OpenDecoder(AVFormatContext* format, AVMediaType type, Decoder& decoder) {
  const AVCodec* codec = nullptr;
  // Picks the best stream of the type with its decoder. A stream without a decoder gives a null
  // codec and stays unopened.
  const int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
  if (index < 0 || codec == nullptr) return false;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return false;
  AVStream* stream = format->streams[index];
  context->thread_count = 0;  // as many as the library likes
  if (avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
      avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return false;
  }
  // Video without a size, or sound without a rate or channels, is refused, since the scaler and
  // resampler setup need them.
  if (type == AVMEDIA_TYPE_VIDEO && (context->width <= 0 || context->height <= 0)) {
    avcodec_free_context(&context);
    return false;
  }
  if (type == AVMEDIA_TYPE_AUDIO && (context->sample_rate <= 0 || context->ch_layout.nb_channels <= 0)) {
    avcodec_free_context(&context);
    return false;
  }
  // The Decoder is filled only after every check, so any failure leaves Valid() false.
  decoder.index = index;
  decoder.stream = stream;
  decoder.context = context;
  return true;
}

}  // namespace

// Holds every FFmpeg object of one open file behind m, so Open can drop a half-opened file by
// replacing the whole State. Its destructor frees each object, and each free function used accepts
// null.
struct CMediaFileReader::State {
  AVFormatContext* format = nullptr;
  Decoder video;
  Decoder audio;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  // The input the current resampler was built for; ConvertAudio rebuilds it when a frame differs.
  AVChannelLayout resamplerInLayout{};
  int resamplerInRate = 0;
  int resamplerInFormat = -1;
  // Read by the format's interrupt callback, so blocking FFmpeg I/O gives up once ReadUnits' stop
  // token fires.
  std::atomic<bool> abort{false};
  std::int64_t startOffset = 0;  // 100 ns units of the file's first time stamp
  VideoOutput videoOutput = VideoOutput::Dib;
  bool audioEnabled = true;
  // draining: the decoders were sent their end-of-stream flush. finished: nothing more will come
  // until a Seek.
  bool draining = false;
  bool finished = false;
  // The seek target: units ending at or before it are not emitted.
  std::int64_t skipUntil = 0;
  // Sound time: the first frame's time after opening or seeking, then counted.
  bool audioBaseSet = false;
  std::int64_t audioBase = 0;
  // Sound units are stamped from audioBase plus the output samples counted so far, so they follow
  // each other without gaps even when frame time stamps jitter.
  std::int64_t audioSamples = 0;
  WaveFormat wave;

  ~State() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    av_channel_layout_uninit(&resamplerInLayout);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
  }

  // Rescales ts from base to kUnits and subtracts startOffset, so the file's first time stamp
  // becomes 0.
  std::int64_t ToUnits(std::int64_t ts, AVRational base) const {
    return av_rescale_q(ts, base, kUnits) - startOffset;
  }

  void ConvertVideo(std::vector<DecodedUnit>& out);
  void ConvertAudio(std::vector<DecodedUnit>& out);
  void ReceiveFrames(Decoder& decoder, std::vector<DecodedUnit>& out);
};

// State exists from construction, so every accessor can dereference m even before Open.
CMediaFileReader::CMediaFileReader() : m(std::make_unique<State>()) {}
CMediaFileReader::~CMediaFileReader() = default;

bool CMediaFileReader::Open(const std::string& path, std::string* error) {
  static std::once_flag quiet;
  // The libraries report every damaged frame they skip; keep only errors.
  std::call_once(quiet, [] {
    // Lowered only from the default level, so a level someone chose is left alone.
    if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_ERROR);
  });
  auto fail = [&](const std::string& text) {
    if (error != nullptr) *error = text;
    // Replacing State frees everything opened so far and leaves the reader as if never opened.
    m = std::make_unique<State>();
    return false;
  };
  struct stat info {};
  // Only regular files are opened; directories, devices and pipes are refused before FFmpeg sees
  // them.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return fail("not a readable file");

  m->format = avformat_alloc_context();
  if (m->format == nullptr) return fail("out of memory");
  // A capture-less lambda converts to the plain function pointer FFmpeg wants. Returning 1 makes a
  // blocking read give up.
  m->format->interrupt_callback.callback = [](void* opaque) {
    return static_cast<State*>(opaque)->abort.load() ? 1 : 0;
  };
  m->format->interrupt_callback.opaque = m.get();
  const int opened = avformat_open_input(&m->format, path.c_str(), nullptr, nullptr);
  if (opened < 0) {
    m->format = nullptr;  // freed by the failed open
    return fail(AvErrorText(opened));
  }
  if (avformat_find_stream_info(m->format, nullptr) < 0) return fail("no stream information");
  // Either decoder may fail without ending Open; only both failing does.
  OpenDecoder(m->format, AVMEDIA_TYPE_VIDEO, m->video);
  OpenDecoder(m->format, AVMEDIA_TYPE_AUDIO, m->audio);
  // A still picture attached to a sound file is no movie.
  if (m->video.Valid() && (m->video.stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    avcodec_free_context(&m->video.context);
    m->video = Decoder{};
  }
  if (!m->video.Valid() && !m->audio.Valid()) return fail("no stream that can be decoded");
  // A file whose first time stamp is 1.4 s gets that as startOffset, so its first frame is stamped
  // 0.
  if (m->format->start_time != AV_NOPTS_VALUE)
    m->startOffset = av_rescale_q(m->format->start_time, AV_TIME_BASE_Q, kUnits);
  m->packet = av_packet_alloc();
  m->frame = av_frame_alloc();
  if (m->packet == nullptr || m->frame == nullptr) return fail("out of memory");
  if (m->audio.Valid()) {
    // Sound is mixed down to at most two channels (5.1 becomes stereo, mono stays mono) and keeps
    // its sample rate.
    const int channels = std::min(m->audio.context->ch_layout.nb_channels, 2);
    m->wave = Pcm16Format(static_cast<std::uint32_t>(m->audio.context->sample_rate),
                          static_cast<std::uint16_t>(channels));
  }
  return true;
}

bool CMediaFileReader::HasVideo() const { return m->video.Valid(); }
bool CMediaFileReader::HasAudio() const { return m->audio.Valid(); }
int CMediaFileReader::Width() const { return m->video.Valid() ? m->video.context->width : 0; }
int CMediaFileReader::Height() const { return m->video.Valid() ? m->video.context->height : 0; }

std::int64_t CMediaFileReader::AvgTimePerFrame() const {
  if (!m->video.Valid()) return 0;
  const AVRational rate = m->video.stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) return 0;
  // Frame length is kUnitsPerSecond * den / num; at 30000/1001 fps that is kUnitsPerSecond * 1001
  // / 30000.
  return av_rescale(kUnitsPerSecond, rate.den, rate.num);
}

std::int64_t CMediaFileReader::Duration() const {
  if (m->format == nullptr) return 0;
  // The container's duration comes first, then the longest stream duration, else 0.
  if (m->format->duration != AV_NOPTS_VALUE && m->format->duration > 0)
    return av_rescale_q(m->format->duration, AV_TIME_BASE_Q, kUnits);
  std::int64_t longest = 0;
  for (const Decoder* decoder : {&m->video, &m->audio})
    if (decoder->Valid() && decoder->stream->duration != AV_NOPTS_VALUE)
      longest = std::max(longest, av_rescale_q(decoder->stream->duration, decoder->stream->time_base, kUnits));
  return longest;
}

std::uint32_t CMediaFileReader::VideoBitRate() const {
  if (!m->video.Valid()) return 0;
  // Unknown or negative bit rates become 0, and ones too large for 32 bits become UINT32_MAX.
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(m->video.context->bit_rate, 0, UINT32_MAX));
}

WaveFormat CMediaFileReader::AudioFormat() const { return m->wave; }
void CMediaFileReader::SetVideoOutput(VideoOutput output) { m->videoOutput = output; }
void CMediaFileReader::SetAudioEnabled(bool enabled) { m->audioEnabled = enabled; }

bool CMediaFileReader::Seek(std::int64_t position) {
  if (m->format == nullptr) return false;
  position = std::max<std::int64_t>(position, 0);
  // startOffset is added back because positions are relative to the file's start, while FFmpeg
  // seeks in the file's own times.
  const std::int64_t target = av_rescale_q(position + m->startOffset, kUnits, AV_TIME_BASE_Q);
  // With the target as the upper bound, the seek lands at or before the target. skipUntil then
  // drops the units before it.
  const int sought = avformat_seek_file(m->format, -1, INT64_MIN, target, target, 0);
  if (sought < 0 && position == 0) {
    // Some files only rewind by bytes.
    avformat_seek_file(m->format, -1, INT64_MIN, 0, INT64_MAX, AVSEEK_FLAG_BYTE);
  }
  // Flushing stops frames from before the seek being returned afterwards.
  for (Decoder* decoder : {&m->video, &m->audio})
    if (decoder->Valid()) avcodec_flush_buffers(decoder->context);
  m->draining = false;
  m->finished = false;
  m->skipUntil = position;
  m->audioBaseSet = false;
  m->audioSamples = 0;
  // A failed seek to 0 still reports success, once the byte rewind has been tried.
  return sought >= 0 || position == 0;
}

void CMediaFileReader::State::ConvertVideo(std::vector<DecodedUnit>& out) {
  // best_effort_timestamp is preferred over pts; a frame with neither cannot be placed and is
  // dropped.
  const std::int64_t timestamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
  if (timestamp == AV_NOPTS_VALUE) return;
  DecodedUnit unit;
  unit.kind = DecodedUnit::Kind::Video;
  unit.start = ToUnits(timestamp, video.stream->time_base);
  std::int64_t period = 0;
  const AVRational rate = video.stream->avg_frame_rate;
  // The frame's length comes from the average rate, else from its packet duration, else 0.
  if (rate.num > 0 && rate.den > 0) period = av_rescale(kUnitsPerSecond, rate.den, rate.num);
  if (period <= 0 && frame->pkt_duration > 0) period = av_rescale_q(frame->pkt_duration, video.stream->time_base, kUnits);
  unit.end = unit.start + std::max<std::int64_t>(period, 0);
  // Drops frames that end by the target. A frame spanning it is kept: with skipUntil at 10 s,
  // 9.96–10.00 is dropped but 9.98–10.02 is kept.
  if (unit.end <= skipUntil && unit.start < skipUntil) return;
  if (videoOutput == VideoOutput::None) return;

  // Every frame is scaled to the size announced when the file was opened.
  const int width = video.context->width;
  const int height = video.context->height;
  // The cached scaler is reused while the source size and format stay the same, and rebuilt when
  // they change mid-stream.
  scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                width, height, videoOutput == VideoOutput::Dib ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_RGB24,
                                SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (scaler == nullptr) return;
  std::uint8_t* planes[4] = {};
  int strides[4] = {};
  if (videoOutput == VideoOutput::Dib) {
    const std::size_t stride = DibStride(width, 24);
    unit.bytes.resize(stride * static_cast<std::size_t>(height));
    // Bottom-up: the picture's first row goes to the buffer's last row.
    planes[0] = unit.bytes.data() + stride * static_cast<std::size_t>(height - 1);
    // A negative stride makes sws_scale step from the last row upward.
    strides[0] = -static_cast<int>(stride);
  } else {
    unit.image = QImage(width, height, QImage::Format_RGB888);
    if (unit.image.isNull()) return;
    planes[0] = unit.image.bits();
    // bytesPerLine includes QImage's row padding, so it is passed as the stride.
    strides[0] = static_cast<int>(unit.image.bytesPerLine());
  }
  sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
  out.push_back(std::move(unit));
}

void CMediaFileReader::State::ConvertAudio(std::vector<DecodedUnit>& out) {
  if (!audioEnabled || frame->nb_samples <= 0) return;
  // The resampler is rebuilt whenever a frame's rate, sample format or channel layout differs from
  // what it was built for.
  if (resampler == nullptr || resamplerInRate != frame->sample_rate || resamplerInFormat != frame->format ||
      av_channel_layout_compare(&resamplerInLayout, &frame->ch_layout) != 0) {
    swr_free(&resampler);
    av_channel_layout_uninit(&resamplerInLayout);
    if (av_channel_layout_copy(&resamplerInLayout, &frame->ch_layout) < 0) return;
    // A layout with unspecified order gets the default layout for its channel count, so it can be
    // mixed down.
    if (resamplerInLayout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&resamplerInLayout, frame->ch_layout.nb_channels);
    AVChannelLayout outLayout{};
    // Output is interleaved signed 16-bit samples at the rate and channel count of wave.
    av_channel_layout_default(&outLayout, wave.channels);
    const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, static_cast<int>(wave.samplesPerSec),
                                         &resamplerInLayout, static_cast<AVSampleFormat>(frame->format),
                                         frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    if (made < 0 || swr_init(resampler) < 0) {
      swr_free(&resampler);
      return;
    }
    resamplerInRate = frame->sample_rate;
    resamplerInFormat = frame->format;
  }
  const std::int64_t timestamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
  if (!audioBaseSet) {
    // Only the first frame after opening or seeking sets the base. Without a time stamp, the seek
    // target stands in.
    audioBase = timestamp != AV_NOPTS_VALUE ? ToUnits(timestamp, audio.stream->time_base) : skipUntil;
    audioBaseSet = true;
    audioSamples = 0;
  }
  // An upper bound that includes samples the resampler still holds from earlier frames.
  const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
  if (capacity <= 0) return;
  DecodedUnit unit;
  unit.kind = DecodedUnit::Kind::Audio;
  unit.bytes.resize(static_cast<std::size_t>(capacity) * wave.blockAlign);
  std::uint8_t* planes[1] = {unit.bytes.data()};
  const int converted = swr_convert(resampler, planes, capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                                    frame->nb_samples);
  // The resampler may hold back all samples; they come out with a later frame.
  if (converted <= 0) return;
  unit.bytes.resize(static_cast<std::size_t>(converted) * wave.blockAlign);
  // At 48000 Hz, after 48000 samples a unit starts at audioBase plus one second of units.
  unit.start = audioBase + av_rescale(audioSamples, kUnitsPerSecond, wave.samplesPerSec);
  audioSamples += converted;
  unit.end = audioBase + av_rescale(audioSamples, kUnitsPerSecond, wave.samplesPerSec);
  // A unit that overlaps the target is kept whole.
  if (unit.end <= skipUntil) return;
  out.push_back(std::move(unit));
}

void CMediaFileReader::State::ReceiveFrames(Decoder& decoder, std::vector<DecodedUnit>& out) {
  // Receives frames until the decoder needs more input, has ended or fails.
  while (avcodec_receive_frame(decoder.context, frame) >= 0) {
    if (&decoder == &video)
      ConvertVideo(out);
    else
      ConvertAudio(out);
    // Unreferencing lets the same frame be reused for the next receive.
    av_frame_unref(frame);
  }
}

bool CMediaFileReader::ReadUnits(std::vector<DecodedUnit>& out, std::stop_token stop) {
  // Returns false once the drained file has given its last units.
  if (m->format == nullptr || m->finished) return false;
  // abort is reset from the current stop state on every call, so a stop in an earlier call does
  // not block later reads.
  m->abort = stop.stop_requested();
  // Sets abort from whichever thread requests the stop; the callback is unregistered when
  // ReadUnits returns.
  std::stop_callback onStop(stop, [state = m.get()] { state->abort = true; });
  const size_t before = out.size();
  int retries = 0;
  // Packets that give no frame, or only dropped units, simply lead to the next packet.
  while (out.size() == before) {
    if (stop.stop_requested()) return false;
    if (m->draining) {
      // Collects the decoders' last frames once, then marks the file finished and returns whether
      // any unit came.
      for (Decoder* decoder : {&m->video, &m->audio})
        if (decoder->Valid()) m->ReceiveFrames(*decoder, out);
      m->finished = true;
      return out.size() != before;
    }
    const int read = av_read_frame(m->format, m->packet);
    if (read < 0) {
      // A reader that keeps asking to be called again is treated as ended.
      if (read == AVERROR(EAGAIN) && ++retries < 1000) continue;
      // End of the file (or an unreadable rest): drain what the decoders hold.
      for (Decoder* decoder : {&m->video, &m->audio})
        if (decoder->Valid()) avcodec_send_packet(decoder->context, nullptr);
      m->draining = true;
      continue;
    }
    Decoder* decoder = nullptr;
    // Packets of other streams, or of a disabled output, are never decoded, only released.
    if (m->video.Valid() && m->packet->stream_index == m->video.index && m->videoOutput != VideoOutput::None)
      decoder = &m->video;
    else if (m->audio.Valid() && m->packet->stream_index == m->audio.index && m->audioEnabled)
      decoder = &m->audio;
    // A packet the decoder refuses is dropped, and reading goes on.
    if (decoder != nullptr && avcodec_send_packet(decoder->context, m->packet) >= 0) m->ReceiveFrames(*decoder, out);
    av_packet_unref(m->packet);
  }
  // Reached only once at least one unit was appended.
  return true;
}
