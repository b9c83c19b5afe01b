#include "ui/FolderTree.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QTreeView>

#include "ui/Named.h"

namespace ostrelay {
namespace {

// Keeps a folder just made current in view while the model still reads and sorts the folders
// around it in the background, and when the tree is first shown. It goes as soon as the user
// works the tree (a click, the wheel, a key) or another folder becomes current.
class FolderReveal : public QObject {
 public:
  FolderReveal(QTreeView& tree, const QModelIndex& folder)
      : QObject(&tree), tree_(tree), folder_(folder) {
    const QFileSystemModel* model = FolderModel(tree);
    parentPath_ = model->filePath(folder.parent());
    connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
      if (path == parentPath_) Scroll();
    });
    connect(model, &QAbstractItemModel::layoutChanged, this, &FolderReveal::Scroll);
    connect(tree.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
              if (current != folder_) deleteLater();
            });
    for (QObject* part : {static_cast<QObject*>(&tree), static_cast<QObject*>(tree.viewport()),
                          static_cast<QObject*>(tree.verticalScrollBar())})
      part->installEventFilter(this);
    Scroll();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (watched == &tree_) Scroll();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
      case QEvent::KeyPress:
        deleteLater();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Scroll() {
    if (folder_.isValid()) tree_.scrollTo(folder_);
  }

  QTreeView& tree_;
  QPersistentModelIndex folder_;
  QString parentPath_;
};

}  // namespace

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

void RevealFolder(QTreeView& tree, const QString& path) {
  const QModelIndex folder = FolderModel(tree)->index(path);
  if (!folder.isValid()) return;
  for (QModelIndex above = folder.parent(); above.isValid(); above = above.parent())
    tree.expand(above);
  tree.setCurrentIndex(folder);
  new FolderReveal(tree, folder);
}

}  // namespace ostrelay
