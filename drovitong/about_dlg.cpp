#include "drovitong/about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/skin_bitmaps.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kTitle));
  auto* icon = new QLabel(this);
  icon->setPixmap(QPixmap::fromImage(SkinBitmap(ESkinProgram::kDroviTong, 128, QSize(32, 32))));
  auto* text = new QVBoxLayout;
  text->addWidget(new QLabel(QString::fromUtf8(kVersionText), this));
  text->addWidget(new QLabel(QString::fromUtf8(kCopyrightText), this));
  auto* ok = new QPushButton(QStringLiteral("확인"), this);
  // The object name lets the button be found by name.
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addLayout(text, 1);
  row->addWidget(ok, 0, Qt::AlignTop);
  setLayout(row);
}
