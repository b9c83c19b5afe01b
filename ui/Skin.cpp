#include "ui/Skin.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <QWidget>

namespace ostrelay {

void ApplySkin(QWidget* window) {
  // One style for the whole program, the same on every desktop.
  static const bool styled = [] {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
      QApplication::setStyle(fusion);
    return true;
  }();
  (void)styled;
  window->setWindowIcon(QIcon(QStringLiteral(":/ostrelay/ostrelay-128.png")));
}

}  // namespace ostrelay
