/*
 * Holds the constant strings and numbers of the movie-recording page. There are message texts with
 * their box titles, printf-style patterns for result and output names, and file-dialog filters.
 * There are also the status panel's file labels and the enumeration of control identifiers that
 * the page's buttons, combos and tabs are created with.
 */
#pragma once
// The movie-recording page's texts, file-dialog filters and its button
// identifiers.

// Messages and their titles.
inline constexpr const char* kUnplayableMovieText =
    "파일을 재생 할수가 없습니다.\r\n손상된 파일이거나\r\n다른곳에서 사용중입니다.";
inline constexpr const char* kUnplayableMovieTitle = "Orvanta";
inline constexpr const char* kNoMicrophoneText = "마이크가 연결되어 있지 않습니다.";
inline constexpr const char* kNoMicrophoneTitle = "마이크연결";
inline constexpr const char* kRecordingEndedText = "영상 편집 종료";
inline constexpr const char* kRecordingEndedTitle = "영상편집";
// A printf-style pattern whose single %s takes the converted file's name.
inline constexpr const char* kConvertedFormat = "%s 파일로 변환되었습니다.";
// A hand-over that names no movie (the argument file was missing or empty).
inline constexpr const char* kNoHandOverMovieText = "변환할 동영상 파일이 지정되지 않았습니다.";
// The result file could not be written: the editor waits in vain.
inline constexpr const char* kResultNotWrittenText = "변환 결과 파일을 쓸 수 없습니다.";
inline constexpr const char* kUnplayableMusicText = "음악 파일을 재생 할수가 없습니다.";
inline constexpr const char* kNoMusicName = "설정된 음악파일 없음";
inline constexpr const char* kCameraWindowTitle = "캠 윈도우";
// A printf-style pattern: one leading string, then six integers marked with the Korean units for
// year, month, day, hour, minute and second, ending in ".avi".
inline constexpr const char* kDefaultOutputFormat = "%s[DROVI]%d년%d월%d일%d시%d분%d초.avi";

// File dialog filters.
inline constexpr const char* kMovieFilter =
    "동영상 (*.*)|*.avi;*.wmv;*.asf;*.mp4;*.mpeg;*.mpg|AVI Files (*.avi)|*.avi|WMV Files (*.wmv)|*.wmv|ASF Files "
    "(*.asf)|*.asf|모든파일 (*.*)|*.*|";
// Each filter is a run of pairs, a shown name and then its semicolon-separated patterns, with
// every part followed by '|', the last one included.
inline constexpr const char* kMusicFilter = "MP3 Files (*.mp3)|*.mp3|AVI Files (*.avi)|*.avi|모든파일 (*.*)|*.*|";
inline constexpr const char* kPictureFilter =
    "JPG Files (*.jpg)|*.jpg|GIF Files (*.gif)|*.gif|BMP Files (*.bmp)|*.bmp|모든파일 (*.*)|*.*|";
inline constexpr const char* kOutputFilter = "AVI 파일 (*.avi)|*.avi|모든파일 (*.*)|*.*|";
inline constexpr const char* kRepairFilter = "AVI Files (*.avi)|*.avi|";

// Status panel labels.
inline constexpr const char* kMovieFileLabel = "영화파일:";
inline constexpr const char* kMusicFileLabel = "음악파일:";
inline constexpr const char* kOutputFileLabel = "저장파일:";

// Control identifiers.
enum EMovieRecordControl : int {
  // The values leave gaps (1009, 1018, 1019, 1022 to 1025 and others are absent), and each control
  // needs a number no other entry uses.
  kIdMovieFile = 1001,
  kIdStart = 1002,
  kIdStop = 1003,
  kIdBackground = 1004,
  kIdOutputSizeCombo = 1005,
  kIdMovieLevel = 1006,
  kIdMusicLevel = 1007,
  kIdMicLevel = 1008,
  kIdPlay = 1010,
  kIdPause = 1011,
  kIdMusicFile = 1012,
  kIdStopPlaying = 1013,
  kIdBack10 = 1014,
  kIdForward10 = 1015,
  kIdOutputFile = 1016,
  kIdRepair = 1017,
  kIdLeave = 1020,
  kIdPlacementCombo = 1021,
  kIdCamPlacementCombo = 1026,
  kIdCamPreviewCombo = 1027,
  kIdSection = 1038,
  kIdMakeMovieTab = 1109,
  kIdEditTab = 1110,
  kIdEndHere = 1111,
  kIdHelp = 1117,
  kIdCameraOn = 1118,
  kIdSwapCameras = 1119,
  kIdMicrophone = 1120,
  kIdEcho = 1121,
  kIdMovieSoundOff = 1122,
  kIdMusicOff = 1123,
  kIdChromaKey = 1127,
};
