#pragma once
// Bringing pictures into the block maker's work file: a ".pbl" (by the last
// extension) gives each of its pictures as "<file name>[n]", counting from 1;
// any other file is decoded as a BMP, JPEG or GIF and listed under its file
// name. Runs on a worker; the list itself is changed afterwards on the UI
// thread from what this gives.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CPictureWorkFile;

struct ImportedPicture {
  std::uint64_t offset = 0;
  std::string folder;
  std::string name;
};

struct PictureImport {
  std::vector<ImportedPicture> pictures;
  // Files that could not be read: blocks (or blocks whose pictures could not
  // be stored) and pictures of a kind or form the suite does not read.
  std::vector<std::string> failedFiles;
  bool cancelled = false;
};

// progress(done, count) after each path; false cancels (what was stored so
// far is kept).
PictureImport ImportPictures(const std::vector<std::string>& paths, CPictureWorkFile& workFile,
                             const std::function<bool(int done, int count)>& progress);

// Hands every picture of a block held in bytes to onPicture(width, height,
// pixels) in order; false when the header is refused or onPicture refuses.
bool ForEachBlockPicture(std::span<const std::uint8_t> bytes,
                         const std::function<bool(std::int32_t, std::int32_t, std::span<const std::uint8_t>)>& onPicture);
