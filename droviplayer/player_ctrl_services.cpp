/*
 * Supplies the installed versions of the control's outside parts. These are a decoder check that
 * opens an AC-3 decoder and an installed AVI video decoder, an HTTP fetch of the protection page,
 * and the QMV download maker. DefaultPlayerCtrlServices wires in these three and leaves output and
 * clock null.
 */
#include "droviplayer/player_ctrl_services.h"

#include <chrono>

#include "droviplayer/player_ctrl_download.h"
#include "droviplayer/protection_page.h"
#include "media/avi_video_decoder.h"
#include "platform/ac3_decoder.h"
#include "platform/http_stream.h"
#include "platform/video_format.h"

bool PlayerDecodersInstalled() {
  CAc3Decoder ac3;
  if (!ac3.Open()) return false;
  // InstalledAviVideoDecoder gives a maker that is called at once; a null decoder fails the check.
  const std::unique_ptr<IAviVideoDecoder> xvid = InstalledAviVideoDecoder()();
  if (!xvid) return false;
  // A 16 × 16 format is used only to see whether Open accepts it.
  BitmapInfoHeader raw;  // the pictures it would decode to
  raw.width = 16;
  raw.height = 16;
  return xvid->Open(raw);
}

PageFetchResult FetchProtectionPage(const std::string& url, std::stop_token stop) {
  HttpStreamOptions options;
  options.connectTimeout = std::chrono::seconds(5);
  options.stallTimeout = std::chrono::seconds(5);
  options.maxBodyBytes = kProtectionPageLimit;
  HttpStream stream(url, options);
  PageFetchResult result;
  stream.OnBody([&result](std::string_view piece) {
    result.body.append(piece);
    return true;
  });
  const HttpStreamResult answer = stream.Run(stop);
  switch (answer.end) {
    case HttpStreamResult::End::kComplete:
    // A truncated body still counts as found and keeps what arrived up to the limit.
    case HttpStreamResult::End::kTruncated:
      result.found = true;
      break;
    case HttpStreamResult::End::kStopped:
    // Stopped and aborted transfers give an empty body and no error; a failure also carries the
    // stream's error text.
    case HttpStreamResult::End::kAborted:
      result.body.clear();
      break;
    case HttpStreamResult::End::kFailed:
      result.body.clear();
      result.error = answer.error;
      break;
  }
  return result;
}

PlayerCtrlServices DefaultPlayerCtrlServices() {
  PlayerCtrlServices services;
  services.decodersInstalled = PlayerDecodersInstalled;
  services.fetchPage = FetchProtectionPage;
  services.makeDownload = MakePlayerQmvDownload;
  return services;
}
