/*
 * Registers the five mark settings windows with the main window under their names. Each
 * registration stores a factory that builds its window with the shared settings and dialogs and a
 * callback that ticks that window's mark in the main window.
 */
#include "settings_windows/SettingsWindows.h"

#include "app/FrmMain.h"
#include "settings_windows/FrmBars.h"
#include "settings_windows/ImageMarkWindow.h"
#include "settings_windows/TextMarkWindow.h"

namespace ostrelay {
namespace {

SettingsWindowServices ServicesFor(FrmMain& main, MarkKind mark) {
  // The callback captures the main window by reference, so it must outlive every window built
  // here.
  return {main.Services().settings, main.Services().dialogs,
          [&main, mark] { main.SetMarkTicked(mark, true); }};
}

template <typename Window>
void Register(FrmMain& main, const char* name, MarkKind mark) {
  main.RegisterWindow(QLatin1String(name), QStringLiteral("settings"), [&main, mark]() -> QWidget* {
    // Each call builds a new window, parented to the main window.
    return new Window(ServicesFor(main, mark), &main);
  });
}

}  // namespace

void RegisterSettingsWindows(FrmMain& main) {
  Register<FrmBars>(main, "FrmBars", MarkKind::Bar);
  Register<FrmTxtWM>(main, "FrmTxtWM", MarkKind::TextWatermark);
  Register<FrmImgWM>(main, "FrmImgWM", MarkKind::ImageWatermark);
  Register<FrmTxtLogo>(main, "FrmTxtLogo", MarkKind::TextLogo);
  Register<FrmImgLogo>(main, "FrmImgLogo", MarkKind::ImageLogo);
}

}  // namespace ostrelay
