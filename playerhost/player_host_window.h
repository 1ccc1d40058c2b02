#pragma once
// The host's window: the page's TITLE on top, then one control per OBJECT tag,
// stacked vertically at the tag's size, or a notice where an object could not
// be made. Closing the window destroys the controls first; their libraries
// close after the last control of each is gone.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "playerhost/control_loader.h"
#include "playerhost/host_site.h"
#include "playerhost/object_tag_parser.h"
#include "playerhost/tag_property_bag.h"

class QLabel;
class QVBoxLayout;

class CPlayerHostWindow final : public QWidget {
  Q_OBJECT

 public:
  // print gets each line the host writes (site scripts and script answers).
  using Printer = std::function<void(const std::string&)>;

  CPlayerHostWindow(const HostPage& page, Printer print, QWidget* parent = nullptr);
  ~CPlayerHostWindow() override;

  // Runs a script stand-in line on the first control made and prints the
  // answer, if any.
  void RunScript(std::string_view line);

  // Destroys every control, then lets their libraries close. Runs on close
  // and at destruction; later calls do nothing.
  void ReleaseControls();

  size_t ObjectCount() const { return m_objects.size(); }
  // The control of the index-th OBJECT, or null when it was not made.
  IPlayerControl* Control(size_t index) const;
  // The notice shown in place of the index-th OBJECT, or null.
  QLabel* Notice(size_t index) const;
  QLabel* TitleLabel() const { return m_title; }

  // The size a tag gives its control: each of width and height within
  // 1..4096, the control's own size where the tag has none.
  static QSize TagSize(const ObjectTag& tag, QSize own);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct HostedObject {
    std::unique_ptr<CTagPropertyBag> bag;
    LoadedControl loaded;
    QLabel* notice = nullptr;
  };

  void AddObject(const ObjectTag& tag);

  Printer m_print;
  CHostSite m_site;
  CControlLoader m_loader;
  QVBoxLayout* m_layout;
  QLabel* m_title;
  std::vector<HostedObject> m_objects;
};
