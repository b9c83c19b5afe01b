#include "ui/FolderTree.h"

#include <QFileSystemModel>
#include <QTreeView>

#include "ui/Named.h"

namespace ostrelay {

QTreeView* NewFolderTree(const char* name, QWidget* parent) {
  auto* tree = Named<QTreeView>(name, parent);
  auto* folders = new QFileSystemModel(tree);
  folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders->setRootPath(QDir::rootPath());
  tree->setModel(folders);
  for (int column = 1; column < folders->columnCount(); ++column) tree->hideColumn(column);
  tree->setHeaderHidden(true);
  return tree;
}

QFileSystemModel* FolderModel(const QTreeView& tree) {
  return static_cast<QFileSystemModel*>(tree.model());
}

}  // namespace ostrelay
