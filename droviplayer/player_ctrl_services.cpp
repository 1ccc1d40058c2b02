#include "droviplayer/player_ctrl_services.h"

#include "droviplayer/protection_page.h"
#include "media/avi_video_decoder.h"
#include "platform/ac3_decoder.h"
#include "platform/http_client.h"
#include "platform/video_format.h"

bool PlayerDecodersInstalled() {
  CAc3Decoder ac3;
  if (!ac3.Open()) return false;
  const std::unique_ptr<IAviVideoDecoder> xvid = InstalledAviVideoDecoder()();
  if (!xvid) return false;
  BitmapInfoHeader raw;  // the pictures it would decode to
  raw.width = 16;
  raw.height = 16;
  return xvid->Open(raw);
}

PageFetchResult FetchProtectionPage(const std::string& url, std::stop_token stop) {
  HttpOptions options;
  options.maxBytes = kProtectionPageLimit;
  options.connectTimeoutMs = 5000;
  options.totalTimeoutMs = 5000;
  const HttpResult answer = HttpGet(url, options);
  PageFetchResult result;
  if (stop.stop_requested()) return result;
  if (!answer.opened) {
    result.error = answer.error;
  } else if (answer.status >= 400) {
    result.error = "HTTP " + std::to_string(answer.status);
  } else {
    result.found = true;
    result.body = answer.body;
  }
  return result;
}

PlayerCtrlServices DefaultPlayerCtrlServices() {
  PlayerCtrlServices services;
  services.decodersInstalled = PlayerDecodersInstalled;
  services.fetchPage = FetchProtectionPage;
  return services;
}
