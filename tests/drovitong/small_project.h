#pragma once
// The editor's document and view joined, with a new small project for tests
// that only need somewhere to put objects.
#include "drovitong/drovitong_doc.h"
#include "drovitong/drovitong_view.h"

// Joins doc and view and answers the settings with a 64 × 48 project of 4 s;
// the first new document clears the start-up flag as the editor's own
// start does, the second is the test's. Whether the second was made.
inline bool OpenSmallProject(CDroviTongDoc& doc, CDroviTongView& view) {
  doc.SetView(&view);
  view.SetDocument(&doc);
  doc.SetSettingsAsker([](TongProjectSettings& settings) {
    settings.width = 64;
    settings.height = 48;
    settings.length = 4;
    return true;
  });
  doc.OnNewDocument();
  return doc.OnNewDocument();
}
