#pragma once
// The protection page a server answers in place of a movie's address: a tag
// named SRC holding the address, its closing tag, and a tag named MSG holding
// a text for the viewer. A server refuses a viewer with the address "ERROR"
// and its own message.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kProtectionPageLimit = 10240;

// The failure texts.
inline constexpr const char* kProtectionSyntaxText =  // text A
    "Src 태크와 연결된 HTML 파일의 구문 에러 입니다.\r\n또는 Protect값이 0인데 1로 했습니다.";
inline constexpr const char* kProtectionNoSrcText =  // text B
    "Src 태크와 연결된 HTML 파일의 구문 에러 입니다.\r\n<SRC> 선언이 없습니다.\r\n 또는 Protect 값이 0인데 "
    "1로 했습니다.";
inline constexpr const char* kProtectionNoMsgText =  // text C
    "Src 태크와 연결된 HTML 파일의 구문 에러 입니다.\r\n<MSG> 선언이 없습니다.\r\n 또는 Protect 값이 0인데 "
    "1로 했습니다.";
inline constexpr const char* kMovieNotFoundText = "인터넷에서 메디어 객체를 찾을수 없습니다.";

struct ProtectionPage {
  bool failed = true;
  std::string src;         // the movie's address (when not failed)
  std::string message;     // the page's message (UTF-8)
  std::string statusText;  // shown instead of the movie when failed (UTF-8)
};

// Parses a fetched page. A page of kProtectionPageLimit bytes or more fails
// with text A; the page ends at its first NUL byte; texts that are not UTF-8
// are read as CP949.
ProtectionPage ParseProtectionPage(std::string_view page);
