#pragma once
// The editor's document and view joined, with a new project of a size the
// test chooses (or a small one for tests that only need somewhere to put
// objects).
#include <cstdint>

#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"

// Joins doc and view and answers the settings with a width × height project
// of length quarter seconds; the first new document clears the start-up flag
// as the editor's own start does, the second is the test's. Whether the
// second was made.
inline bool OpenProject(CDroviTongDoc& doc, CDroviTongView& view, int width, int height, std::int32_t length) {
  doc.SetView(&view);
  view.SetDocument(&doc);
  doc.SetSettingsAsker([width, height, length](TongProjectSettings& settings) {
    settings.width = width;
    settings.height = height;
    settings.length = length;
    return true;
  });
  doc.OnNewDocument();
  return doc.OnNewDocument();
}

// A 64 × 48 project of 4 s.
inline bool OpenSmallProject(CDroviTongDoc& doc, CDroviTongView& view) { return OpenProject(doc, view, 64, 48, 4); }
