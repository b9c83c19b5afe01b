#pragma once

#include <QString>
#include <QUrl>

namespace ostrelay {

// Opens files and web addresses with the desktop's programs (the browser for the help page and
// the project's pages). Whether the desktop could open them is its own business: the program
// shows nothing of its own.
class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual void Open(const QUrl& url) = 0;
};

class QtDesktop : public Desktop {
 public:
  void Open(const QUrl& url) override;
};

// The project's pages.
inline QUrl HomePageUrl() {
  return QUrl(QStringLiteral("https://github.com/ostrelay/ostrelay"));
}
inline QUrl ForumUrl() {
  return QUrl(QStringLiteral("https://github.com/ostrelay/ostrelay/discussions"));
}

// The help page shipped with the program (help/index.html beside the executable, under
// share/ostrelay when installed, or in the source tree); empty when none is found.
QString FindHelpPage(const QString& executableDir);

}  // namespace ostrelay
