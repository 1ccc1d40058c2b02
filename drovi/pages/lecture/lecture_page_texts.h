/*
 * The page turns these labels and combo items into QString with fromUtf8 where it paints or lists
 * them. Each combo's item array is in the order its indices are read, and the size tables beside
 * them share those indices. The control identifiers are the keys the page keeps its buttons,
 * combos and sliders under, and the ids its commands switch on.
 */
#pragma once
// The lecture recorder page's texts, file-dialog filters, control
// identifiers and the places it paints on.

// Messages and their titles.
inline constexpr const char* kLectureNoMicText = "마이크가 연결되어 있지 않습니다.";
inline constexpr const char* kLectureNoMicTitle = "마이크연결";
inline constexpr const char* kLectureMovieLoadText = "재생파일을 로드 할수가 없습니다.";
inline constexpr const char* kLectureMovieLoadTitle = "동영상로드";
inline constexpr const char* kLectureNoMusicName = "설정된 음악파일 없음";

// File dialogs.
inline constexpr const char* kLectureOutputFilter = "AVI 파일 (*.avi)|*.avi|모든파일 (*.*)|*.*|";
// Each filter is a run of description|pattern pairs closed by a trailing '|'; one pattern field
// may list several masks split by ';'.
inline constexpr const char* kLectureMusicFilter = "MP3 Files (*.mp3)|*.mp3|AVI Files (*.avi)|*.avi|모든파일 (*.*)|*.*|";
// The first entry's masks take in documents and pictures as well as movies.
inline constexpr const char* kLectureMovieFilter =
    "동영상 (*.*)|*.avi;*.wmv;*.asf;*.mp4;*.mpeg;*.mpg;*.PPT;*.DOC;*.XLS;*.HWP;*.GIF;*.JPG;*.BMP;*.QMR|"
    "AVI Files (*.avi)|*.avi|WMV Files (*.wmv)|*.wmv|ASF Files (*.asf)|*.asf|모든파일 (*.*)|*.*|";

// Status panel.
inline constexpr const char* kLectureOutputLabel = "저장파일:";
inline constexpr const char* kLectureMusicLabel = "음악파일:";
inline constexpr const char* kLectureMovieLabel = "영화파일:";
// Six labels, painted in this order down the panel at the rows in kSourceLabelY.
inline constexpr const char* kLectureSourceLabels[] = {"화이트보드", "마이크녹음", "캠카메라",
                                                       "배경음악",   "영화영상",   "영화사운드"};
inline constexpr const char* kLectureMixLabel = "미디어합성";
inline constexpr const char* kLectureAviLabel = "AVI 기록";
// "%03d:%02d초": the movie's position in minutes and seconds.
inline constexpr const char* kLectureMoviePositionFormat = "%03d:%02d초";

// Combo items.
inline constexpr const char* kLectureCameraSizeItems[] = {"160 X 120", "320 X 240", "640 X 480"};
// Nine places, top row first and left to right within a row; the chosen index goes to the board
// link unchanged as the camera position.
inline constexpr const char* kLectureCameraPlaceItems[] = {"왼쪽 위",   "가운데 위",   "오른쪽 위",
                                                           "왼쪽 중간", "가운데",      "오른쪽 중간",
                                                           "왼쪽 아래", "가운데 아래", "오른쪽 아래"};
// Items 0–5 show the sizes in kLectureBoardSizes at the same index; items 6 and 7 are the entries
// kLectureBoardMovieSize and kLectureBoardCustomSize.
inline constexpr const char* kLectureBoardSizeItems[] = {"320 X 240", "640 X 480", "640 X 400", "640 X 360",
                                                         "700 X 480", "700 X 400", "영화크기",  "사용자설정"};
inline constexpr int kLectureBoardSizes[6][2] = {{320, 240}, {640, 480}, {640, 400},
                                                 {640, 360}, {700, 480}, {700, 400}};
inline constexpr int kLectureBoardMovieSize = 6;
inline constexpr int kLectureBoardCustomSize = 7;
// Matches kLectureCameraSizeItems index by index: item 2 is 640 × 480.
inline constexpr int kLectureCameraSizes[3][2] = {{160, 120}, {320, 240}, {640, 480}};

// Control identifiers.
enum ELectureControl : int {
  // These values are both the buttons' command ids and the page's map keys, so no two may be
  // equal.
  kLectureIdLoadMovie = 1001,
  kLectureIdStart = 1002,
  kLectureIdStop = 1003,
  kLectureIdOutputFile = 1004,
  kLectureIdBoardSizeCombo = 1005,
  kLectureIdOptions = 1006,
  kLectureIdMusicLevel = 1007,
  kLectureIdMicLevel = 1008,
  kLectureIdProgress = 1009,
  kLectureIdMovieLevel = 1010,
  kLectureIdStopMovie = 1011,
  kLectureIdMusicFile = 1012,
  kLectureIdLeave = 1020,
  kLectureIdCameraPlaceCombo = 1026,
  kLectureIdCameraSizeCombo = 1027,
  kLectureIdEditTab = 1110,
  kLectureIdHelp = 1117,
  kLectureIdCameraOn = 1118,
  kLectureIdCameraRound = 1119,
  kLectureIdSwapCameras = 1120,
  kLectureIdEcho = 1121,
  kLectureIdMuteMusic = 1123,
};
