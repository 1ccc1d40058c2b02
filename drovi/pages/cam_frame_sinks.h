#pragma once
// Where camera frames go. Two process-wide sinks: the camera overlay (of the
// whiteboard or of the recording window) takes every frame while it is set;
// else the movie-recording page takes them; else a frame is dropped.
//
// The sinks are set on the UI thread and read on the camera's thread. Setting
// a sink waits until a frame being handed to the old one has been delivered,
// so once a setter returns the old consumer is no longer called. Consumers
// copy the frame and return; they must never wait for the UI thread.
#include <cstddef>
#include <cstdint>

class CCamOverlayDlg;
class CMovieRecordDlg;

void SetCamOverlaySink(CCamOverlayDlg* sink);
void SetCamPageSink(CMovieRecordDlg* sink);
CCamOverlayDlg* CamOverlaySink();
CMovieRecordDlg* CamPageSink();

enum class ECamFrameRoute { kOverlay, kPage, kDropped };

// Hands one bottom-up 24-bit picture of width × height to the current sink,
// with its true length width × height × 3. A frame shorter than that, or
// without a size, is dropped.
ECamFrameRoute DeliverCamFrame(const uint8_t* data, size_t length, int width, int height);
