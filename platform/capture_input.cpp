/*
 * Opens a capture device through libavformat and runs a reader thread that passes each frame of
 * the expected size to the sink. Start stops any earlier capture, builds the lavfi graph or the
 * video4linux2 options, checks that stream 0 is raw video of the asked size and pixel layout, and
 * only then stores the context and packet and starts the jthread. The reader uses the context and
 * packet until Stop has requested the stop and joined it, after which both are freed.
 */
#include "platform/capture_input.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/pixdesc.h>
}

#include <cerrno>
#include <mutex>
#include <string>

namespace {

// How long the reader rests when a device has no frame ready.
constexpr auto kIdleWait = std::chrono::milliseconds(5);

void RegisterDevices() {
  static std::once_flag once;
  // avdevice_register_all runs once per process however many captures start, from any thread.
  std::call_once(once, [] { avdevice_register_all(); });
}

CCaptureInput::EOpenError OpenErrorOf(int code) {
  // A missing or vanished node maps to kGone; every other open error, including permission and
  // busy, maps to kDenied.
  if (code == AVERROR(ENOENT) || code == AVERROR(ENODEV) || code == AVERROR(ENXIO))
    return CCaptureInput::EOpenError::kGone;
  return CCaptureInput::EOpenError::kDenied;
}

bool DeliversFormat(const AVFormatContext* context, const CaptureFrameFormat& format) {
  if (context->nb_streams < 1) return false;
  const AVCodecParameters* parameters = context->streams[0]->codecpar;
  // Only stream 0 is checked; a device that picked another size or layout than the one asked for
  // is refused as kWrongFormat.
  return parameters->codec_type == AVMEDIA_TYPE_VIDEO && parameters->codec_id == AV_CODEC_ID_RAWVIDEO &&
         parameters->width == format.width && parameters->height == format.height &&
         parameters->format == av_get_pix_fmt(format.FfmpegPixelName());
}

}  // namespace

CCaptureInput::~CCaptureInput() { Stop(); }

bool CCaptureInput::Start(const CaptureDeviceInfo& device, const CaptureFrameFormat& format, IMediaSink* sink,
                          EOpenError* error) {
  Stop();
  RegisterDevices();
  EOpenError failure = EOpenError::kNone;
  auto fail = [&](EOpenError reason) {
    if (error != nullptr) *error = reason;
    return false;
  };
  // The reported error is kNone up front, so a caller sees a defined value on success too.
  if (error != nullptr) *error = failure;

  const bool lavfi = device.kind == CaptureDeviceInfo::EKind::kLavfi;
  const AVInputFormat* input = av_find_input_format(lavfi ? "lavfi" : "video4linux2");
  if (input == nullptr || sink == nullptr || format.FrameBytes() == 0) return fail(EOpenError::kDenied);

  AVFormatContext* context = avformat_alloc_context();
  if (context == nullptr) return fail(EOpenError::kDenied);
  context->flags |= AVFMT_FLAG_NONBLOCK;  // open and read without waiting on the device

  AVDictionary* options = nullptr;
  std::string url = device.path;
  if (lavfi) {
    url = LavfiGraph(device.path, format);
  } else {
    const std::string size = std::to_string(format.width) + "x" + std::to_string(format.height);
    av_dict_set(&options, "video_size", size.c_str(), 0);
    av_dict_set(&options, "input_format", format.FfmpegPixelName(), 0);
  }
  const int opened = avformat_open_input(&context, url.c_str(), input, &options);
  av_dict_free(&options);
  if (opened < 0) return fail(OpenErrorOf(opened));  // the context is freed on failure
  if (!DeliversFormat(context, format)) {
    avformat_close_input(&context);
    return fail(EOpenError::kWrongFormat);
  }
  m_packet = av_packet_alloc();
  if (m_packet == nullptr) {
    avformat_close_input(&context);
    return fail(EOpenError::kDenied);
  }

  // Every member the reader reads is set before the thread starts, so none needs a lock; m_lost
  // and the frame count are reset for this capture.
  m_format = context;
  m_sink = sink;
  m_frameBytes = format.FrameBytes();
  m_paced = lavfi;
  m_lost = false;
  m_framesRead = 0;
  m_reader = std::jthread([this](std::stop_token stop) { Read(stop); });
  return true;
}

void CCaptureInput::Stop() {
  if (m_reader.joinable()) {
    m_reader.request_stop();
    m_reader.join();
  }
  // Freed only after the join, since the reader uses the packet and context until it returns.
  av_packet_free(&m_packet);
  if (m_format != nullptr) avformat_close_input(&m_format);
  m_sink = nullptr;
}

bool CCaptureInput::WaitUntil(std::chrono::steady_clock::time_point when, std::stop_token stop) {
  std::unique_lock lock(m_waitMutex);
  m_wake.wait_until(lock, stop, when, [] { return false; });
  return !stop.stop_requested();
}

void CCaptureInput::Read(std::stop_token stop) {
  const AVRational timeBase = m_format->streams[0]->time_base;
  bool haveOrigin = false;
  std::chrono::steady_clock::time_point origin;
  int64_t firstPts = 0;

  while (!stop.stop_requested()) {
    const int result = av_read_frame(m_format, m_packet);
    if (result == AVERROR(EAGAIN)) {
      WaitUntil(std::chrono::steady_clock::now() + kIdleWait, stop);
      continue;
    }
    if (result == AVERROR_INVALIDDATA) continue;  // a torn frame: the next may be whole
    if (result < 0) {
      m_lost = true;
      return;
    }
    if (m_paced && m_packet->pts != AV_NOPTS_VALUE) {
      if (!haveOrigin) {
        haveOrigin = true;
        origin = std::chrono::steady_clock::now();
        firstPts = m_packet->pts;
      }
      // Frames are due at their time-stamp distance from the first one: with time base 1/25, a pts
      // 50 past the first is due 2,000,000 µs after origin.
      const int64_t due = av_rescale_q(m_packet->pts - firstPts, timeBase, AVRational{1, 1000000});
      if (!WaitUntil(origin + std::chrono::microseconds(due), stop)) {
        av_packet_unref(m_packet);
        return;
      }
    }
    // Packets of any other length are dropped without being counted.
    if (m_packet->size >= 0 && static_cast<size_t>(m_packet->size) == m_frameBytes) {
      ++m_framesRead;
      m_sink->DoRenderSample({m_packet->data, m_frameBytes, 0, 0});
    }
    av_packet_unref(m_packet);
  }
}
