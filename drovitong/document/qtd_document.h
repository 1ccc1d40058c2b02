#pragma once
// Between a project and the records of its document file: the records of a
// project for saving, and a new project made of a file's records (its
// objects made by a maker and opened from their sources).
//
// A movie placement names its frame by key. A movie that opened gives one
// key-to-frame table, so reading is linear; a key the movie lacks refuses
// the file. A movie that did not open (moved, damaged, no decoder) keeps
// its placements' keys: they draw nothing and are saved as they were.
#include <cstdint>
#include <functional>
#include <memory>

#include "drovitong/document/qtd_file.h"
#include "drovitong/document/tong_project.h"

// Makes an empty object of a file's kind (1 … 4); MakeTimelineObject in the
// program, stand-ins that open nothing in tests.
using TimelineObjectMaker = std::function<std::unique_ptr<CTimelineObject>(std::int32_t kind)>;

QtdFile QtdFileOf(const CTongProject& project);

// Null when the records do not make a project (an object the maker cannot
// make, a movie frame key the movie lacks, an action on a missing slot).
// Objects' own load failures are shown by the objects and do not stop it.
std::unique_ptr<CTongProject> ProjectOfQtd(const QtdFile& file, const TimelineObjectMaker& make);
