#pragma once
// CDroviTongView: the stage view of DroviTong's document. Until the stage
// itself is built it is the view's frame: the panel background, the set-up
// flag, the state the command update reads, and the place where the
// editing commands arrive.
#include <QWidget>

#include "drovitong/drovitong_doc.h"
#include "drovitong/tong_commands.h"

class CDroviTongView : public QWidget, public ITongDocumentView {
  Q_OBJECT

 public:
  // The view's background (COLORREF 0xDADECE).
  static constexpr unsigned kBackground = 0xDADECE;

  explicit CDroviTongView(QWidget* parent = nullptr);

  bool IsSetUp() const override { return m_setUp; }
  void AddMediaFile(const std::string& path, const std::string& extension) override;
  void DocumentSetUp() override;

  // The state the frame's command update reads.
  TongCommandState CommandState() const;
  // An editing command of the menu or the tool bar.
  void OnCommand(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_setUp = false;
};
