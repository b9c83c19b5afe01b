#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/Dialogs.h"

namespace ostrelay {

// The custom labels and the panel that manages them. Each label is a small INI file in the label
// folder, named after its tag without the brackets, with the tag under "Name" and the text that
// replaces it under "Key" in section "Label". The panel's state (the list, its selection, the
// current label and the two boxes) lives here; the main window shows it and forwards clicks.
// Every read goes to the files: the store keeps nothing else.
class LabelPanel : public QObject {
  Q_OBJECT

 public:
  explicit LabelPanel(Dialogs& dialogs, QObject* parent = nullptr);

  // The list: one entry per label file, its name without ".ini", in name order.
  const QStringList& Entries() const { return entries_; }
  int SelectedIndex() const { return selected_; }  // -1: none
  const QString& CurrentLabelName() const { return currentLabelName_; }

  // The two boxes: the tag and the value of the current label, or what the user typed.
  const QString& Tag() const { return tag_; }
  const QString& Value() const { return value_; }
  void SetTag(const QString& tag);
  void SetValue(const QString& value);

  // Refills the list from the label folder. Nothing is selected afterwards; the current label
  // and the boxes stay as they were.
  void RefreshLabelList();
  // Selects an entry as a click does: it becomes the current label and its file fills the boxes.
  void SelectLabel(int index);
  // Fills the boxes from the current label's file ("<none>" for a missing file or key).
  void LoadLabel();

  // Stores the label typed into the boxes (the button "+").
  void AddLabel();
  // Deletes the current label after asking (the button "-").
  void DeleteLabel();
  // Selects the entry below the selected one, or the first when none is (the button "↓").
  void NextLabel();
  // Selects the entry above the selected one; with none selected, refills the boxes from the
  // current label (the button "↑").
  void PreviousLabel();
  // Shows the help on the EXIF labels (the button "EXIF标签说明").
  void ShowExifLabelHelp();

  // The file of a label name.
  static QString LabelFilePath(const QString& name);
  // The text of the EXIF label help.
  static QString ExifLabelHelp();

 Q_SIGNALS:
  // The list, the selection or a box changed.
  void Changed();

 private:
  Dialogs& dialogs_;
  QStringList entries_;
  int selected_ = -1;
  QString currentLabelName_;
  QString tag_;
  QString value_;
};

}  // namespace ostrelay
