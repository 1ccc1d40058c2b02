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

// Shows help for control in the balloon under it and puts its description
// in helpText; without help or control hides the balloon and clears the text.
void ShowPageHoverHelp(CBalloonTip& balloon, const QWidget* control, const HoverHelp* help, QString& helpText);

// The round "?" spot that opens the program's help.
void PaintProgramHelpSpot(QPainter& painter, const QRect& spot);

// The white help strip with its one line of text.
void PaintHelpStrip(QPainter& painter, const QRect& strip, const QString& text);
