/*
 * Pairs a folder combo box and a file list, made as named children of the given window, and keeps
 * the folder the list shows. Choose asks for a folder, Remember adds it to the box, and Show fills
 * the list with that folder's files of the pattern.
 */
#include "ui/tools/FolderFiles.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>

#include "marking/PictureList.h"
#include "platform/Dialogs.h"
#include "ui/Named.h"

namespace ostrelay {

FolderFiles::FolderFiles(const QString& pattern, QWidget* window)
    : pattern_(pattern),
      box_(Named<QComboBox>("Combo1", window)),
      list_(Named<QListWidget>("File1", window)) {
  box_->setEditable(true);
  // Typed text is never added to the box; Remember adds an entry on each call, even for a folder
  // already there.
  box_->setInsertPolicy(QComboBox::NoInsert);
  box_->setMinimumWidth(260);
}

void FolderFiles::Show(const QString& folder) {
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) return;
  folder_ = folder;
  list_->clear();
  if (!folder_.isEmpty()) list_->addItems(ListFiles(folder_, pattern_));
}

void FolderFiles::Remember(const QString& folder) {
  box_->addItem(folder);
  box_->setEditText(folder);
}

void FolderFiles::Choose(Dialogs& dialogs, const QString& prompt) {
  const std::optional<QString> folder = dialogs.ChooseFolder(prompt, folder_);
  // A cancelled dialog or an empty answer leaves the box, list and folder as they were.
  if (!folder || folder->isEmpty()) return;
  Remember(*folder);
  Show(*folder);
}

}  // namespace ostrelay
