#pragma once
// The texts the player control shows in place of its movie.
inline constexpr const char* kPlayerNotInstalledText =
    "Orvanta 소프트웨어가 설치되어 있지 않습니다.\r\n웹에서 프로그램을 다운받아 설치 합니다.\r\n잠시 "
    "기다리세요\r\n설치가 되지 않으면 수동 설치를 하세요.";
inline constexpr const char* kPlayerNoDecoderText = "메디어 플레이를 할수 있는 컴퓨터 환경이 아닙니다.";
inline constexpr const char* kPlayerDamagedMovieText = "QMV 파일이 아니거나 손상되었습니다.";
inline constexpr const char* kPlayerNoSoundDeviceText = "소리 장치를 열 수 없습니다.";
