#pragma once
// Which preview a timeline object gets: a movie object shows its file, an
// audio object is shown as a video object (its sound from its position), a
// picture block as the sequence of its pictures at the document's rate.
// Still pictures and the head have no preview.
class CPreviewWindow;
class CTimelineObject;

#include <string>

inline constexpr const char* kPreviewMovieFailedFormat = "%s 파일을 미리보기 할 수 없습니다.";

// Puts object into the preview window; false (the window holds nothing)
// when it has no preview or cannot be shown. A movie that cannot be played
// sets failure to the message for the user. The object must stay until the
// window's CloseItem.
bool ShowObjectInPreview(CPreviewWindow& preview, CTimelineObject& object, int documentFps, std::string* failure);
