#pragma once

class QFileSystemModel;
class QTreeView;
class QWidget;

namespace ostrelay {

// A tree of the file system's folders from its root: one column, no header, files left out. The
// tree owns its model.
QTreeView* NewFolderTree(const char* name, QWidget* parent);
QFileSystemModel* FolderModel(const QTreeView& tree);

}  // namespace ostrelay
