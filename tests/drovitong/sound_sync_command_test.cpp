// Command 32817 through the stage view: "음성동기" opens on the audio-sync
// value the export uses and keeps what OK gives, held to [0, 1); Cancel
// and a text that is no number keep the value.
#include "drovitong/dialogs/sound_sync_command.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "drovitong/dialogs/sound_sync_dlg.h"
#include "drovitong/drovitong_view.h"
#include "drovitong/export/export_commands.h"
#include "drovitong/export/export_timing.h"
#include "drovitong/tong_commands.h"
#include "tests/support/modal_steps.h"

namespace {

void ClickChild(QWidget* dialog, const char* name) {
  auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

TEST(SoundSyncCommand, TheDialogEditsTheValueTheExportUses) {
  struct Case {
    const char* name;
    const char* typed;  // nullptr: leave the shown value
    const char* step;   // nullptr: no step button
    const char* end;    // "ok" or "cancel"
    double expected;
  };
  const Case cases[] = {
      {"later", nullptr, "button1076", "ok", kDefaultAudioSync + 0.001},
      {"earlier", nullptr, "button1077", "ok", kDefaultAudioSync},
      {"typed", "0.25", nullptr, "ok", 0.25},
      {"cancelled", "0.5", nullptr, "cancel", 0.25},
      {"no number", "abc", nullptr, "ok", 0.25},
      {"too large", "1.5", nullptr, "ok", 0.999},
      {"negative", "-0.2", nullptr, "ok", 0.0},
  };
  CDroviTongView view;
  CExportCommands* commands = InstallExportCommands(view, {});
  InstallSoundSyncCommand(view, *commands);
  ASSERT_TRUE(view.HasCommandHandler(kCmdAudioSync));
  EXPECT_DOUBLE_EQ(ExportAudioSync(*commands), kDefaultAudioSync);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown;
    RunWhenModal([&](QWidget* dialog) {
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edit1075"));
      if (edit != nullptr) {
        shown = edit->text().toStdString();
        if (c.typed != nullptr) edit->setText(QString::fromLatin1(c.typed));
      }
      if (c.step != nullptr) ClickChild(dialog, c.step);
      ClickChild(dialog, c.end);
    });
    const double before = ExportAudioSync(*commands);
    view.OnCommand(kCmdAudioSync);
    EXPECT_EQ(shown, FormatSoundSync(before).toStdString());
    EXPECT_NEAR(ExportAudioSync(*commands), c.expected, 1e-12);
  }
}

}  // namespace
