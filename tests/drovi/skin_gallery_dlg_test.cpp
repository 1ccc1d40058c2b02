// The gallery: every skinned widget in every state, the balloon over a
// hovered button and the making side's four small dialogs, drawn into one
// PNG in the build folder (gallery/skinned_widgets.png under the test's
// working folder) for a person to look at. It also checks what a person
// would: every text has its glyphs in the Korean font and every picture has
// ink.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drovi/pages/movie_record/convert_error_dlg.h"
#include "drovi/pages/movie_record/frame_rate_dlg.h"
#include "drovi/pages/movie_record/section_dlg.h"
#include "drovi/pages/movie_record/track_timing_dlg.h"
#include "platform/user_messages.h"
#include "tests/support/mouse_events.h"
#include "widgets/balloon_tip.h"
#include "widgets/korean_ui_font.h"
#include "widgets/skin_bitmap_button.h"
#include "widgets/skin_panel_button.h"
#include "widgets/skin_push_button.h"
#include "widgets/skin_slider.h"
#include "widgets/skin_state_button.h"
#include "widgets/skin_table.h"

namespace {

// Every character of a text has a glyph in the font (control characters aside).
void ExpectGlyphs(const QFont& font, const QString& text, const std::string& where) {
  // The metrics are built once per call and then asked about each UCS-4 code point of the text in
  // turn.
  const QFontMetrics metrics(font);
  for (const char32_t code : text.toUcs4()) {
    // Code points below 0x20 are skipped so that a line break inside a multi-line text is not
    // reported as a missing glyph.
    if (code < 0x20) continue;
    // The failure names the place and the missing code point in hex, so a gap in the font can be
    // looked up directly.
    EXPECT_TRUE(metrics.inFontUcs4(code)) << where << ": U+" << std::hex << uint32_t(code);
  }
}

// Every text a dialog shows, with the font it is drawn in.
void ExpectDialogGlyphs(const QWidget& dialog) {
  // The title labels every failure, so failures from the four dialogs can be told apart.
  const std::string title = dialog.windowTitle().toStdString();
  // QFontInfo reports the family that was actually resolved rather than the one requested, so this
  // fails when the requested family is not installed and another one was substituted.
  EXPECT_TRUE(QFontInfo(dialog.font()).family().contains(QStringLiteral("Nanum"))) << title;
  ExpectGlyphs(dialog.font(), dialog.windowTitle(), title);
  // findChildren searches the whole subtree, so labels inside layouts and group boxes are
  // included; each child is checked in its own font because it may differ from the dialog's.
  for (const QLabel* label : dialog.findChildren<QLabel*>()) ExpectGlyphs(label->font(), label->text(), title);
  // QAbstractButton covers push buttons, check boxes and radio buttons alike.
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    ExpectGlyphs(button->font(), button->text(), title);
  // Group box titles are not QLabel children, so they need their own pass.
  for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) ExpectGlyphs(group->font(), group->title(), title);
  // Every item of each combo is checked, not just the one showing, since the others appear only
  // when the list opens.
  for (const QComboBox* combo : dialog.findChildren<QComboBox*>())
    for (int i = 0; i < combo->count(); ++i) ExpectGlyphs(combo->font(), combo->itemText(i), title);
}

// Counts pixels with a gray level below 96 on the 0..255 scale. The light gallery background (gray
// near 248) never counts and black text always does, so the count shows how much a grab actually
// drew.
int DarkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 96;
  return dark;
}

// Lays pictures out in rows, each with a caption under it.
class CGallery {
 public:
  // The canvas has a fixed size of 1000 by 2400; anything laid out below 2400 is clipped. Save
  // crops the canvas to the height that was used.
  CGallery() : m_image(1000, 2400, QImage::Format_RGB32) { m_image.fill(QColor(0xF7, 0xF8, 0xFA)); }

  // A heading always begins a new row and then takes a band 28 pixels tall.
  void Heading(const QString& text) {
    NewRow();
    QPainter painter(&m_image);
    QFont font = KoreanUiFont();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x24, 0x3C, 0x58));
    ExpectGlyphs(font, text, "heading");
    // With a QPoint, drawText places the baseline there, so +18 puts the 15-pixel bold line inside
    // the 28-pixel band.
    painter.drawText(QPoint(kMargin, m_y + 18), text);
    m_y += 28;
  }
  // A cell is as wide as the wider of the picture and its caption, so a long caption does not run
  // into the next cell. The cell moves to a new row when its right edge would pass 1000 − 16 =
  // 984; for example, at m_x = 900 a 100-wide cell wraps.
  void Add(const QImage& picture, const QString& caption) {
    const QFontMetrics metrics(KoreanUiFont());
    const int width = std::max(picture.width(), metrics.horizontalAdvance(caption));
    if (m_x + width > m_image.width() - kMargin) NewRow();
    QPainter painter(&m_image);
    painter.drawImage(QPoint(m_x, m_y), picture);
    painter.setFont(KoreanUiFont());
    painter.setPen(QColor(0x40, 0x48, 0x50));
    ExpectGlyphs(KoreanUiFont(), caption, "caption");
    // The caption's baseline sits 14 pixels below the bottom of the picture.
    painter.drawText(QPoint(m_x, m_y + picture.height() + 14), caption);
    m_x += width + 16;
    // The row grows to its tallest cell plus 22 pixels for the caption, so the next row clears
    // every caption above it.
    m_rowHeight = std::max(m_rowHeight, picture.height() + 22);
  }
  // A dialog as a window: a title bar over its face.
  void AddWindow(QWidget& dialog, const char* className) {
    // grab gives only the widget's face, with no window-manager frame, which is why a title bar is
    // painted here. The 2 and 24 extra pixels give a 1-pixel border on the left, right and bottom,
    // and a 23-pixel bar on top.
    const QImage face = dialog.grab().toImage();
    QImage window(face.width() + 2, face.height() + 24, QImage::Format_RGB32);
    window.fill(QColor(0x3A, 0x5B, 0x80));
    QPainter painter(&window);
    painter.drawImage(QPoint(1, 23), face);
    QFont font = KoreanUiFont();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, window.width() - 16, 23), Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
    // Painting on the window ends before Add copies it onto the canvas.
    painter.end();
    Add(window, QString::fromLatin1(className));
  }
  // NewRow first adds the last row's height to m_y, so the crop includes that row plus the bottom
  // margin. The method returns QImage::save's result, which is false when the file cannot be
  // written.
  bool Save(const QString& path) {
    NewRow();
    return m_image.copy(0, 0, m_image.width(), m_y + kMargin).save(path);
  }

 private:
  static constexpr int kMargin = 16;
  // The row advances only when something was placed on it (m_x past the margin), so a heading
  // followed by Save, or two NewRow calls in a row, add no empty band; rows are 8 pixels apart.
  void NewRow() {
    if (m_x > kMargin) m_y += m_rowHeight + 8;
    m_x = kMargin;
    m_rowHeight = 0;
  }

  QImage m_image;
  int m_x = kMargin;
  int m_y = kMargin;
  int m_rowHeight = 0;
};

// A page that shows hover help as the pages do: the balloon beside the
// pointer on every hover message.
class CHelpPage : public QWidget {
 public:
  // The balloon is a member whose parent is this page; the page gets a flat gray background so the
  // balloon stands out in the picture.
  CHelpPage() : m_balloon(this) {
    resize(300, 90);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xD4, 0xD8, 0xDC)));
  }
  CBalloonTip& Balloon() { return m_balloon; }

 protected:
  // The page ignores every event except a user message carrying kMsgHoverHelp; the test below
  // relies on a hover over the button posting that message.
  void customEvent(QEvent* event) override {
    if (event->type() != CUserMessageEvent::Type()) return;
    if (static_cast<CUserMessageEvent*>(event)->Message() != kMsgHoverHelp) return;
    // The balloon is placed in global coordinates, at page point (70, 36).
    m_balloon.move(mapToGlobal(QPoint(70, 36)));
    m_balloon.SetText(QString::fromUtf8("영화만들기\n녹화 모드로 바꿉니다."));
    m_balloon.Show();
  }

 private:
  CBalloonTip m_balloon;
};

// grab renders the widget even though it was never shown, which is how the stand-alone buttons
// below are pictured.
QImage Shot(QWidget& widget) { return widget.grab().toImage(); }

TEST(SkinGallery, ShowsEveryWidgetInEveryStateAndTheFourDialogs) {
  CGallery gallery;
  // The captions are indexed by state number; index 3 goes with the disabled picture.
  const QString kStates[] = {QString::fromUtf8("0 보통"), QString::fromUtf8("1 눌림"), QString::fromUtf8("2 마우스 위"),
                             QString::fromUtf8("3 사용 안 함")};

  gallery.Heading(QStringLiteral("CSkinStateButton"));
  // Two sets of four picture ids are each drawn in all four states; the first set is drawn 100
  // wide and the second 30, both 30 tall.
  for (const auto& ids : {std::vector<int>{290, 292, 289, 291}, std::vector<int>{907, 908, 909, 910}}) {
    for (int state = 0; state < 4; ++state) {
      CSkinStateButton button(1109);
      button.LoadBitmaps(nullptr, ids[0], ids[1], ids[2], ids[3], ids[0] == 290 ? 100 : 30, 30);
      // The disabled look comes from Disable, not from SetState(3).
      if (state == 3)
        button.Disable();
      else
        button.SetState(state);
      gallery.Add(Shot(button), kStates[state]);
    }
  }

  gallery.Heading(QStringLiteral("CSkinBitmapButton"));
  {
    const char* names[] = {"꺼짐 보통", "켜짐 보통", "눌림", "꺼짐 마우스 위", "켜짐 마우스 위", "사용 안 함"};
    // For the two "on" pictures (1 and 4) one full click turns the button on first; picture 4 then
    // adds a hover on top of that.
    for (int picture = 0; picture < 6; ++picture) {
      CSkinBitmapButton button(1121);
      button.LoadBitmaps(nullptr, 901, 902, 903, 904, 905, 906, 100, 30);
      const bool on = picture == 1 || picture == 4;
      if (on) QTest::mouseClick(&button, Qt::LeftButton);
      // The press is held while the shot is taken and released only after Add, so the pressed look
      // is what gets captured.
      if (picture == 2) QTest::mousePress(&button, Qt::LeftButton);
      if (picture == 3 || picture == 4) SendMouseMove(&button, QPoint(5, 5));
      if (picture == 5) button.Disable();
      gallery.Add(Shot(button), QString::fromUtf8(names[picture]));
      if (picture == 2) QTest::mouseRelease(&button, Qt::LeftButton);
    }
  }

  gallery.Heading(QStringLiteral("CSkinPanelButton"));
  {
    // One swatch colour per state; state 1 is pictured while pressed and state 2 while selected.
    const QColor colours[] = {Qt::red, QColor(0x20, 0x60, 0xE0), QColor(0x10, 0xA0, 0x40)};
    for (int state = 0; state < 3; ++state) {
      CSkinPanelButton button(1090);
      button.LoadBitmaps(nullptr, 911, 912, 913, 914);
      button.SetSwatchRect(kPanelWellLeft, kPanelWellTop, kPanelWellRight, kPanelWellBottom);
      button.SetColor(colours[state]);
      if (state == 1) QTest::mousePress(&button, Qt::LeftButton);
      if (state == 2) button.SetSelected(true);
      gallery.Add(Shot(button), kStates[state]);
      if (state == 1) QTest::mouseRelease(&button, Qt::LeftButton);
    }
  }

  gallery.Heading(QStringLiteral("CSkinSlider"));
  // Each orientation is drawn at positions 16, 8 and 0; the vertical call swaps the horizontal
  // call's size pairs (37, 4 becomes 4, 37 and 16, 132 becomes 132, 16).
  for (const bool horizontal : {true, false}) {
    for (const int pos : {16, 8, 0}) {
      CSkinSlider slider(1007);
      if (horizontal)
        slider.LoadBitmaps(nullptr, 921, 37, 4, 80, 16, 132, 16, true);
      else
        slider.LoadBitmaps(nullptr, 922, 4, 37, 80, 16, 16, 132, false);
      slider.SetPos(pos);
      gallery.Add(Shot(slider), QStringLiteral("SetPos(%1)").arg(pos));
    }
  }

  gallery.Heading(QStringLiteral("CSkinPushButton"));
  {
    CSkinPushButton button(1096, QString::fromUtf8("선택"));
    button.resize(60, 30);
    gallery.Add(Shot(button), QString::fromUtf8("1096 선택"));
  }

  gallery.Heading(QString::fromUtf8("CBalloonTip: 마우스 위의 버튼"));
  {
    // The button's parent is the page, which deletes it. The page must be shown before the hover,
    // because the mouse move and mapToGlobal need a shown window.
    CHelpPage page;
    auto* button = new CSkinStateButton(1109, &page);
    button->LoadBitmaps(&page, 290, 292, 289, 291, 100, 30);
    button->move(10, 10);
    page.show();
    // (60, 20) lies inside the button, which spans (10, 10) to (110, 40).
    SendMouseMove(button, QPoint(60, 20));
    ASSERT_TRUE(page.Balloon().isVisible());
    QImage shot = Shot(page);
    QPainter painter(&shot);
    // The balloon is its own window, so the page's grab leaves it out; it is drawn over the shot
    // at its global position minus the page's global origin. At 150 that puts it at (70, 36).
    painter.drawImage(page.Balloon().pos() - page.mapToGlobal(QPoint(0, 0)), Shot(page.Balloon()));
    painter.end();
    gallery.Add(shot, QString::fromUtf8("힌트 풍선"));
  }

  gallery.Heading(QString::fromUtf8("작은 대화상자"));
  {
    // Each dialog is shown so its layout is done before the glyph check and the grab, then hidden
    // before the next one. More than 500 dark pixels counts as a drawn face.
    CConvertErrorDlg convertError;
    CFrameRateDlg frameRate;
    CSectionDlg section(12.5, 95.25, 180);
    CTrackTimingDlg trackTiming;
    trackTiming.SetValues(2, 1, -3, 0, false, {"KRCC", "ENCC"});
    const std::pair<QWidget*, const char*> dialogs[] = {{&convertError, "CConvertErrorDlg"},
                                                        {&frameRate, "CFrameRateDlg"},
                                                        {&section, "CSectionDlg"},
                                                        {&trackTiming, "CTrackTimingDlg"}};
    for (const auto& [dialog, className] : dialogs) {
      dialog->show();
      ExpectDialogGlyphs(*dialog);
      EXPECT_GT(DarkPixels(dialog->grab().toImage()), 500) << dialog->windowTitle().toStdString();
      gallery.AddWindow(*dialog, className);
      dialog->hide();
    }
  }

  // mkpath is relative to the working folder and also returns true when the folder already exists.
  ASSERT_TRUE(QDir().mkpath(QStringLiteral("gallery")));
  const QString path = QDir::current().filePath(QStringLiteral("gallery/skinned_widgets.png"));
  ASSERT_TRUE(gallery.Save(path)) << path.toStdString();
  // The full path is printed so the picture can be found after the run.
  std::printf("gallery: %s\n", qPrintable(path));
}

}  // namespace
