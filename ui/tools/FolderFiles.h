#pragma once

#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

namespace ostrelay {

class Dialogs;

// The folder a tool works in: an editable box of the folders chosen so far ("Combo1") and the list
// of the folder's files of one pattern ("File1"). The window lays both out and says what choosing
// a folder of the box does.
class FolderFiles {
 public:
  FolderFiles(const QString& pattern, QWidget* window);

  QComboBox* Box() const { return box_; }
  QListWidget* List() const { return list_; }
  const QString& Folder() const { return folder_; }
  const QString& Pattern() const { return pattern_; }

  // Lists the files of `folder`; an empty one empties the list, a path that is no folder leaves
  // everything as it was.
  void Show(const QString& folder);
  // Puts `folder` into the box and shows it as the box's text.
  void Remember(const QString& folder);
  // Asks the user for a folder, starting at the one shown; remembers and shows the one chosen.
  void Choose(Dialogs& dialogs, const QString& prompt);

 private:
  QString pattern_;
  QString folder_;
  QComboBox* box_;
  QListWidget* list_;
};

}  // namespace ostrelay
