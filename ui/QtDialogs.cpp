/*
 * Implements the Dialogs service with Qt's standard dialogs, each parented to the application's
 * active window. Windows-style filter strings are turned into Qt filters, and the icon and button
 * choices are mapped onto QMessageBox. The answers are mapped back to the program's types. A
 * cancelled file, folder, colour or font dialog gives an empty optional rather than a value.
 */
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>

#include "platform/Units.h"

namespace ostrelay {
namespace {

QWidget* Parent() {
  // When none of the program's windows is active this is null, and the dialog opens without a
  // parent.
  return QApplication::activeWindow();
}

}  // namespace

QString ToQtFilter(const QString& windowsFilter) {
  const QStringList parts = windowsFilter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Our file systems tell IMG_0001.JPG from img_0001.jpg: each pattern matches both cases.
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      patterns << p;
      // Only added when it differs, so "*.*" is not listed twice.
      if (p.toUpper() != p) patterns << p.toUpper();
    }
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
  }
  return filters.join(QStringLiteral(";;"));
}

MessageAnswer QtDialogs::ShowMessage(const QString& text, const QString& title, MessageIcon icon,
                                     MessageButtons buttons) {
  QMessageBox box(Parent());
  box.setWindowTitle(title);
  box.setText(text);
  switch (icon) {
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  switch (buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    default:
      // Reached for Cancel and for closing the box with Escape or its close button. A box with
      // only Ok reports that as Ok.
      return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  }
}

std::optional<QString> QtDialogs::OpenFile(const QString& title, const QString& filter,
                                           const QString& startFolder) {
  const QString path =
      QFileDialog::getOpenFileName(Parent(), title, startFolder, ToQtFilter(filter));
  // The dialog returns an empty path when it is cancelled.
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> QtDialogs::SaveFile(const QString& title, const QString& filter,
                                           const QString& startFolder) {
  QFileDialog dialog(Parent(), title, startFolder, ToQtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // "描述|*.ini|..." adds ".ini" to a name typed without one.
  const QString first = filter.section(QLatin1Char('|'), 1, 1).section(QLatin1Char(';'), 0, 0);
  if (first.startsWith(QLatin1String("*."))) dialog.setDefaultSuffix(first.mid(2));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<WinColor> QtDialogs::ChooseColour(WinColor initial) {
  const QColor colour = QColorDialog::getColor(ToQColor(initial), Parent());
  // The colour dialog returns an invalid colour when it is cancelled.
  if (!colour.isValid()) return std::nullopt;
  return FromQColor(colour);
}

std::optional<FontSpec> QtDialogs::ChooseFont(const FontSpec& initial) {
  bool ok = false;
  QFont start = MakeFont(initial);
  start.setPointSizeF(initial.sizePt);  // the dialog shows and returns points
  const QFont font = QFontDialog::getFont(&ok, start, Parent());
  if (!ok) return std::nullopt;
  FontSpec spec;
  spec.name = font.family();
  // pointSizeF is -1 for a font sized in pixels. If kDotsPerInch is 96, a 16-pixel font gives 16 ×
  // 72 / 96 = 12 points.
  spec.sizePt = static_cast<float>(font.pointSizeF() > 0 ? font.pointSizeF()
                                                         : font.pixelSize() * 72.0 / kDotsPerInch);
  spec.bold = font.bold();
  spec.italic = font.italic();
  spec.strikeThrough = font.strikeOut();
  spec.underline = font.underline();
  return spec;
}

std::optional<QString> QtDialogs::ChooseFolder(const QString& title, const QString& startFolder) {
  // An empty path means the dialog was cancelled.
  const QString path = QFileDialog::getExistingDirectory(Parent(), title, startFolder);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace ostrelay
