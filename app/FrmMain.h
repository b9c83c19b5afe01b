#pragma once

#include <QMainWindow>

namespace ostrelay {

// The main window the user works in.
class FrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit FrmMain(QWidget* parent = nullptr);
};

}  // namespace ostrelay
