#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace ostrelay {

// Shows one marked picture, scaled down to fit the window and never up; nothing is written.
class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindow(QWidget* parent);

  // Shows `picture`, named `title`, sized to fit the screen at first.
  void ShowPicture(const QImage& picture, const QString& title);
  // The picture as it was marked, and as it is shown.
  const QImage& Picture() const { return picture_; }
  const QImage& Shown() const { return shown_; }

  // `picture` scaled smoothly to fit `box`, keeping its shape; a smaller one stays as it is.
  static QImage Fitted(const QImage& picture, QSize box);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refit();

  QImage picture_;
  QImage shown_;
  QLabel* view_;
};

}  // namespace ostrelay
