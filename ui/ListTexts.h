#pragma once

#include <QListWidget>
#include <QStringList>

namespace ostrelay {

// The texts of a list's rows, top to bottom.
inline QStringList ListTexts(const QListWidget& list) {
  QStringList texts;
  texts.reserve(list.count());
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

}  // namespace ostrelay
