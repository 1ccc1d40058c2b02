#pragma once
// A stage view offscreen with its panels installed and a new document of a
// 320 × 240 stage, three seconds long (75 slots at 25 a second), whose rendered
// blocks go into a temporary picture folder; the effect windows take the
// suite's two sample pictures.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "drovitong/document/tong_project.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/panels/effect_panel.h"
#include "drovitong/panels/view_panels.h"
#include "platform/work_folders.h"
#include "tests/drovitong/small_project.h"
#include "tests/drovitong/stage_painted_object.h"
#include "tests/drovitong/tong_stand_in_objects.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_dir.h"

class EffectPanelWidgetFixture : public ::testing::Test {
 protected:
  static constexpr int kStageWidth = 320;
  static constexpr int kStageHeight = 240;
  static constexpr int kSlots = 75;

  // length: the project's length in quarter seconds.
  explicit EffectPanelWidgetFixture(std::int32_t length = 12) {
    m_folders.imgdata = m_pictures.Path();
    m_folders.softwareFolder = std::string(std::getenv("ORVANTA_SOURCE_DIR")) + "/resources/software/";
    m_doc.SetObjectMaker([](std::int32_t kind) { return StandIn(kind); });
    EXPECT_TRUE(OpenProject(m_doc, m_view, kStageWidth, kStageHeight, length));
    m_panels = InstallViewPanels(m_view, m_folders);
    m_view.resize(900, 700);
    m_view.show();
    EXPECT_TRUE(ProcessEventsUntil([this] { return Panel().isVisible() && Panel().height() > 60; }));
  }

  CTongProject& Project() { return m_doc.Project(); }
  CEffectPanelDlg& Panel() { return *m_panels.effect; }
  // A coded picture of w × h placed from slot `from` to the end, chosen in
  // the panel.
  CTimelineObject* AddChosen(int id, std::int32_t from, int w = 4, int h = 2, const char* name = "그림") {
    Project().SetCurrentSlot(from);
    auto picture = CodedPicture(id, w, h);
    picture->SetName(name);
    CTimelineObject* object = Project().AddPicture(std::move(picture));
    Panel().SetObject(object);
    return object;
  }
  // Makes slot n current the way the ruler does.
  void GoTo(std::int32_t n) {
    Project().SetCurrentSlot(n);
    Panel().Refresh();
  }
  std::vector<int> SlotsOf(const CTimelineObject* object) {
    std::vector<int> numbers;
    for (const CTimeSlot& slot : Project().Slots().Slots())
      if (slot.FindPlacement(object) != nullptr) numbers.push_back(slot.Number());
    return numbers;
  }
  CActionNode* At(std::int32_t n, const CTimelineObject* object) {
    CTimeSlot* slot = Project().Slots().Slot(n);
    return slot != nullptr ? slot->FindPlacement(object) : nullptr;
  }
  // The action list as the panel shows it: "time|text" a row.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const QTreeWidget* list = Panel().ActionList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      rows.push_back((list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1)).toStdString());
    return rows;
  }
  int BlockFiles() const {
    return static_cast<int>(QDir(QString::fromStdString(m_pictures.Path())).entryList(QDir::Files).size());
  }

  CTempDir m_pictures;
  WorkFolders m_folders;
  int m_startup = 1;
  CDroviTongDoc m_doc{m_startup};
  CDroviTongView m_view;
  ViewPanels m_panels;
};

