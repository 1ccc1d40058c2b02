#pragma once
// The pieces the two recording pages (movie recording and lecture recording)
// share: the skinned buttons kept by id, the hover help (a balloon under the
// control and a line in the help strip) and the painted help spot and strip.
#include <functional>
#include <map>
#include <span>

#include <QRect>
#include <QString>

#include "drovi/recording/movie_record_help.h"

class CBalloonTip;
class CSkinHoverButton;
class QPainter;
class QWidget;

// A skinned button's place on the page; its four pictures (normal, pressed,
// hover, disabled) start at firstPicture.
struct PageButtonPlace {
  int id;
  int firstPicture;
  int x;
  int y;
  int width;
  int height;
};

// Makes the page's skinned buttons at their places, keeps them in buttons by
// id and has a click on one call onClick with its id.
void AddPageButtons(QWidget* page, std::span<const PageButtonPlace> places, std::map<int, CSkinHoverButton*>& buttons,
                    const std::function<void(int)>& onClick);

// Enables or disables the page's button id; an unknown id does nothing.
void SetPageButtonEnabled(const std::map<int, CSkinHoverButton*>& buttons, int id, bool enable);

// A recording page's hover help: the balloon under the hovered control and
// the control's description, which the page paints in its help strip. A
// change asks the page to repaint the strip; nothing else is repainted.
class CPageHoverHelp {
 public:
  // The balloon is a child of page; strip is where page paints Text().
  CPageHoverHelp(QWidget* page, const QRect& strip);

  // Shows the help of control id (its caption in the balloon under control,
  // its description as the text) unless id is the control shown already;
  // without help or control hides the balloon and clears the text.
  void Show(int id, const QWidget* control, const HoverHelp* help);
  // Unless nothing shows, hides the balloon, clears the text and puts every
  // button back to its normal picture. A page takes every mouse move over it
  // here, so an idle pointer costs no repaint.
  void Clear(const std::map<int, CSkinHoverButton*>& buttons);

  CBalloonTip* Balloon() const { return m_balloon; }
  const QString& Text() const { return m_text; }
  // The control whose help shows; 0 for none.
  int LastId() const { return m_lastId; }

 private:
  QWidget* m_page;
  QRect m_strip;
  CBalloonTip* m_balloon;
  QString m_text;
  int m_lastId = 0;
};

// The round "?" spot that opens the program's help.
void PaintProgramHelpSpot(QPainter& painter, const QRect& spot);

// The white help strip with its one line of text.
void PaintHelpStrip(QPainter& painter, const QRect& strip, const QString& text);
