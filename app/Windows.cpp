/*
 * Registers a factory for every window with the main window under a name and a group. The
 * factories are lambdas holding main by reference, so they run only when a window is opened and
 * read main's flags, path and settings at that moment. Windows in the same group ("settings" or
 * "tools") share one open slot. An empty group leaves a window outside both.
 */
#include "app/Windows.h"

#include "ui/exif/ExifWindow.h"
#include "ui/jpeg/ConversionWindow.h"
#include "ui/jpeg/JpegOptionsDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/BarsWindow.h"
#include "ui/settings/ImageMarkWindow.h"
#include "ui/settings/TextMarkWindow.h"
#include "ui/shell/AboutWindow.h"
#include "ui/tools/RenameWindow.h"
#include "ui/tools/ResizeWindow.h"
#include "ui/tools/TextPagesWindow.h"

namespace ostrelay {
namespace {

// The five mark settings windows, one open at a time. Each edits the program's settings record
// and ticks its own mark when OK stores it.
template <typename Window>
void RegisterSettingsWindow(MainWindow& main, const char* name, MarkKind mark) {
  // Main is captured by reference and the mark by value, so one template serves all five marks.
  main.RegisterWindow(QLatin1String(name), QStringLiteral("settings"), [&main, mark]() -> QWidget* {
    // Built again at each opening. The callbacks tick the mark, tell main it was stored and fetch
    // the picture selected at the time of the call.
    SettingsWindowServices services{main.Services().settings, main.Services().dialogs,
                                    [&main, mark] { main.SetMarkTicked(mark, true); },
                                    [&main, mark] { main.MarkStored(mark); },
                                    [&main] { return main.SelectedPicture(); }};
    return new Window(services, &main);
  });
}

}  // namespace

void RegisterAllWindows(MainWindow& main) {
  // The string is the key main looks the factory up by; each entry pairs a window type with the
  // mark it ticks.
  RegisterSettingsWindow<BarsWindow>(main, "FrmBars", MarkKind::Bar);
  RegisterSettingsWindow<TextWatermarkWindow>(main, "FrmTxtWM", MarkKind::TextWatermark);
  RegisterSettingsWindow<ImageWatermarkWindow>(main, "FrmImgWM", MarkKind::ImageWatermark);
  RegisterSettingsWindow<TextLogoWindow>(main, "FrmTxtLogo", MarkKind::TextLogo);
  RegisterSettingsWindow<ImageLogoWindow>(main, "FrmImgLogo", MarkKind::ImageLogo);

  // The tools are children of the main window, so that none outlives the window whose state it
  // reads. The group "tools" holds one open at a time.
  AppServices& services = main.Services();
  const QString tools = QStringLiteral("tools");
  main.RegisterWindow(QStringLiteral("FrmResize"), tools, [&main, &services] {
    // Flags and path are read when the window opens, not when it is registered.
    auto* window = new ResizeWindow(main.JPEGFlags(), main.FilePath(), services.dialogs, &main);
    // Keep-metadata is set after construction; ConversionWindow below is set up the same way.
    window->SetKeepMetadata(main.KeepMetadata());
    return window;
  });
  main.RegisterWindow(QStringLiteral("FormNameChanged"), tools, [&main, &services] {
    return new RenameWindow(
        main.CurrentFileType(), main.FilePath(), services.dialogs, services.runLog, services.clock,
        [&main] { main.SelectFolder(main.FilePath()); }, &main);
  });
  // An empty group: the text pages, about and JPEG options windows are outside the "tools" slot.
  main.RegisterWindow(QStringLiteral("Form1"), QString(), [&main, &services] {
    return new TextPagesWindow(main.JPEGFlags(), services.dialogs, &main);
  });
  main.RegisterWindow(QStringLiteral("FrmAbout"), QString(), [&main, &services] {
    return new AboutWindow(services.runLog, services.dialogs, services.clock, &main);
  });
  main.RegisterWindow(QStringLiteral("DlgOption"), QString(), [&main] {
    // Getters and setters rather than values, so the dialog reads and writes main's JPEG flags and
    // keep-metadata choice whenever it uses them.
    return new JpegOptionsDialog([&main] { return main.JPEGFlags(); },
                                 [&main](int32_t flags) { main.SetJPEGFlags(flags); },
                                 [&main] { return main.KeepMetadata(); },
                                 [&main](bool keep) { main.SetKeepMetadata(keep); }, &main);
  });
  main.RegisterWindow(QStringLiteral("FrmJPEG"), tools, [&main, &services] {
    auto* window = new ConversionWindow(main.JPEGFlags(), main.FilePath(), services.dialogs,
                                        services.runLog, &main);
    window->SetKeepMetadata(main.KeepMetadata());
    return window;
  });
  main.RegisterWindow(QStringLiteral("FrmExif"), tools, [&main, &services] {
    return new ExifWindow(main.FilePath(), services.dialogs, &main);
  });
}

}  // namespace ostrelay
