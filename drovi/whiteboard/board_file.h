#pragma once
// The board file (.qmr): every page of the whiteboard with its shapes, so a
// lecturer can prepare boards beforehand and open them again.
//
// Layout (integers little-endian, colours 0x00BBGGRR): the four bytes "QMRD",
// the page count (int32), then each page as CShapeList::Save writes it: a u32
// shape count and the shapes' records, oldest first.
//
// Files come from users, so reading is all or nothing: the pages are read
// apart from the board, every amount checked against the bytes left, and
// only a file read whole is appended, in one step under the model's lock.
// Saving builds the bytes under the model's lock (the lecture's video thread
// reads the same pages) and writes them outside it through
// WriteFileAtomically, so an existing file is replaced whole or not at all.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drovi/whiteboard/board_model.h"

class IByteReader;

inline constexpr char kBoardFileMagic[4] = {'Q', 'M', 'R', 'D'};

inline constexpr const char* kBoardFileDamagedText = "보드 파일이 손상되어 읽을 수 없습니다.";
inline constexpr const char* kBoardFileCannotOpenText = "보드 파일을 열 수 없습니다.";
inline constexpr const char* kBoardFileNotBoardText = "Orvanta 보드 파일(*.qmr)이 아닙니다.";
inline constexpr const char* kBoardFileNotSavedText = "보드 파일을 저장하지 못했습니다.";

// The save dialog of the board's save button.
inline constexpr const char* kBoardFileFilter = "Quillmar file (*.qmr)|*.qmr|";
inline constexpr const char* kBoardFileExtension = "qmr";
inline constexpr const char* kBoardFileDefaultName = "save";

enum class EBoardFileRead {
  kRead,          // the whole file was read
  kCannotOpen,    // no regular file could be opened for reading
  kNotBoardFile,  // the first four bytes are not the magic
  kDamaged,       // cut short, an amount the bytes cannot hold, a record that is not whole
};

// Reads a board file into new pages; pages is left empty unless the whole
// file was read.
EBoardFileRead ReadBoardFile(IByteReader& in, std::vector<std::unique_ptr<CShapeList>>& pages);

// The file's bytes for every page of the board, built under its lock with
// the pictures encoded outside it; nothing when a picture cannot be copied.
std::optional<std::string> BuildBoardFile(CBoardModel& model);

// Reads path and appends its pages after the board's (the last one read
// becomes current, the board is changed). Otherwise the board stays as it was
// and a box says why, with the path. True when pages were read.
bool LoadBoardFile(CBoardModel& model, const std::string& path);

// Writes every page into path, replacing it whole. On failure the file that
// was there stays as it was, no temporary file is left and a box says why.
bool SaveBoardFile(CBoardModel& model, const std::string& path);

// The box text for a read that failed (nothing for kRead).
std::string BoardFileReadMessage(EBoardFileRead result, const std::string& path);
// The reason a write failed, from its errno, in Korean.
std::string BoardFileWriteReason(int error);
