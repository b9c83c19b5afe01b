#include "ui/settings/SettingsControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "marking/MarkEdits.h"
#include "ui/Named.h"

namespace ostrelay {

SettingsWindow::SettingsWindow(SettingsWindowServices services, const char* name,
                               const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(std::move(services)) {
  setObjectName(QLatin1String(name));
  setWindowTitle(caption);
}

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Shape1"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setFixedSize(40, 24);
  SetColour(kWhite);
}

void ColourSwatch::SetColour(WinColor colour) {
  colour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(colour));
  setPalette(p);
  update();
}

bool DigitsOnlyFilter::Refuse(const QString& typed) {
  for (const QChar c : typed)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
      dialogs_.Message(msg::DigitsOnly(), QStringLiteral("error"), MessageIcon::None,
                       MessageButtons::Ok);
      return true;
    }
  return false;
}

bool DigitsOnlyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    const bool printable = !typed.isEmpty() && typed[0].isPrint();
    if (printable &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
      return Refuse(typed);
  } else if (event->type() == QEvent::InputMethod) {
    auto* input = static_cast<QInputMethodEvent*>(event);
    // Dropped: the box keeps what it held.
    if (!input->commitString().isEmpty() && Refuse(input->commitString())) return true;
  }
  return QObject::eventFilter(watched, event);
}

QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
  return Named<QPushButton>(name, caption, parent);
}

QRadioButton* IndexedOption(const char* name, int index, const QString& caption, QWidget* parent) {
  return Indexed<QRadioButton>(name, index, caption, parent);
}

QCheckBox* IndexedCheck(const char* name, int index, QWidget* parent) {
  return Indexed<QCheckBox>(name, index, parent);
}

QLineEdit* NamedTextBox(const char* name, QWidget* parent) {
  return Named<QLineEdit>(name, parent);
}

void ShowFont(QLineEdit* box, const FontSpec& font) {
  box->setFont(MakeFont(font));
}

void ShowColours(QWidget* box, WinColor text, WinColor background) {
  QPalette p = box->palette();
  p.setColor(QPalette::Text, ToQColor(text));
  p.setColor(QPalette::Base, ToQColor(background));
  box->setPalette(p);
}

}  // namespace ostrelay
