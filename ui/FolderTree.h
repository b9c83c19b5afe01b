#pragma once

class QFileSystemModel;
class QString;
class QTreeView;
class QWidget;

namespace ostrelay {

// A tree of the file system's folders from its root: one column, no header, files left out. The
// tree owns its model.
QTreeView* NewFolderTree(const char* name, QWidget* parent);
QFileSystemModel* FolderModel(const QTreeView& tree);

// Makes `path` the tree's current folder and brings it into view: the folders above it are
// expanded and the tree scrolls to it. The model reads folders in the background, so the tree
// scrolls to it again as they come and when it is shown, until the user works the tree.
void RevealFolder(QTreeView& tree, const QString& path);

}  // namespace ostrelay
