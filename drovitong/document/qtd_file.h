#pragma once
// The document file (.qtd) as bytes, with nothing opened: the reader turns
// the bytes into records and checks every one of them, the writer turns
// records into bytes. qtd_document.h makes a project of the records.
//
// Layout (int32 little-endian; a string is an int32 length that counts its
// terminating NUL, the bytes, the NUL): an 80-byte header "DROVITONGDATA
// 1.0", NUL, zero fill; width, height, thirty flag, fps; the float64 frame
// period; the length in quarter seconds (the "with length" variant only);
// the object count and the object records (kind, name, source path, id,
// start, document length, layer, x, y, length, transparent flag, last sound
// byte count, action count, then code, slot number and text per action);
// the slot count and per slot its number, a reserved 0, the placement count
// and twelve int32 per placement (x, y, black-and-white, hidden,
// transparent, marker, frame index, move state, raster operation, volume,
// frame key, object id).
//
// The two variants differ only by the length field, and nothing in a file
// tells them apart: a file is read strictly as the variant with length and,
// only when that fails, strictly as the one without. Strictly means every
// check below passes and the records end at the file's last byte.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drovitong/timeline/action_entry.h"

inline constexpr char kQtdSignature[] = "DROVITONGDATA 1.0";
inline constexpr std::size_t kQtdHeaderBytes = 80;
inline constexpr std::int32_t kQtdMaxSide = 8192;

struct QtdPlacementRecord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t blackAndWhite = 0;
  std::int32_t hidden = 0;
  std::int32_t transparent = 0;
  std::int32_t marker = 0;
  std::int32_t frameIndex = 0;
  std::int32_t moveState = 0;
  std::int32_t rasterOperation = 0;
  std::int32_t volume = 0;
  std::uint32_t frameKey = 0;
  std::int32_t objectId = 0;
  bool operator==(const QtdPlacementRecord&) const = default;
};

struct QtdObjectRecord {
  std::int32_t kind = 0;
  std::string name;
  std::string sourcePath;
  std::int32_t id = 0;
  std::int32_t start = 0;
  std::int32_t documentLength = 0;
  std::int32_t layer = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t length = 0;
  std::int32_t transparent = 0;
  std::int32_t lastSoundBytes = 0;
  std::vector<ActionEntry> actions;
  bool operator==(const QtdObjectRecord&) const = default;
};

struct QtdSlotRecord {
  std::vector<QtdPlacementRecord> placements;
  bool operator==(const QtdSlotRecord&) const = default;
};

struct QtdFile {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t thirty = 0;
  std::int32_t fps = 25;
  // Quarter seconds. A file without the field gets it from its timeSlots.
  std::int32_t length = 0;
  std::vector<QtdObjectRecord> objects;
  // Slot n at n − 1: the file's slot numbers run 1 … m.
  std::vector<QtdSlotRecord> timeSlots;
  bool operator==(const QtdFile&) const = default;
};

enum class EQtdVariant { kWithLength, kWithoutLength };

// The bytes of a file. Every save writes the variant with length. Texts are
// written as UTF-8, cut to 2047 bytes at a character boundary.
std::string WriteQtdBytes(const QtdFile& file, EQtdVariant variant = EQtdVariant::kWithLength);

// One variant, strictly; nothing when any check fails. Refused: a header
// without the signature and its NUL; an fps other than 25 or 30 or not
// matching the thirty flag; a side outside 1 … 8192; a count larger than
// the bytes left can hold; a string length of 0 or above 2048 or without
// its NUL; an unknown kind; an action count below 1; two objects with one
// id; a placement of an unknown object or a second one of an object in one
// slot; an action naming a slot the file lacks; bytes after the last slot.
// The stored frame period is not used (it is 1 ÷ fps). Texts that are not
// UTF-8 are read as code page 949.
std::optional<QtdFile> ParseQtdBytes(std::string_view bytes, EQtdVariant variant);
// The open roads' reading: with length, else without (whose length is then
// timeSlots × 4 ÷ fps).
std::optional<QtdFile> ParseQtdBytes(std::string_view bytes);
