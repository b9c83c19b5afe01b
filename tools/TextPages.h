#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace ostrelay {

// The texts the text-to-picture window shows.
namespace TextPagesText {
inline QString Caption() {
  return QStringLiteral("Duv2Ivu");
}
inline QString NoText() {
  return QStringLiteral("请选将文本拷贝入文本框或剪贴板内");
}
inline QString NoTextTitle() {
  return QStringLiteral("error");
}
inline QString BelowOne() {
  return QStringLiteral("该值不可小于1");
}
inline QString MustBeAboveOne() {
  return QStringLiteral("该值必须大于1");
}
inline QString ValueTitle() {
  return QStringLiteral("Error");
}
inline QString SaveFailed() {
  return QStringLiteral("保存失败！");
}
inline QString BadDocumentName() {
  return QStringLiteral("文章名称不能含有“/”，也不能只是“.”或“..”");
}
inline QString DefaultDocumentName() {
  return QStringLiteral("新建文档");
}
}  // namespace TextPagesText

// A page: one row of 18 pixels per line plus one spare row, on a picture box with a frame of 2
// pixels on each side. The saved picture is the box's inner area.
struct PageLayout {
  static constexpr int kRowHeight = 18;
  static constexpr int kTextX = 5;
  static constexpr int kTextTop = 2;
  static constexpr int kFrame = 2;
  static constexpr int kOuterWidth = 604;
  // The most lines a page takes: its height stays within what a JPEG file can hold.
  static constexpr int kMaxLinesPerPage = 3000;

  int linesPerPage = 13;

  int OuterHeight() const { return (linesPerPage + 1) * kRowHeight; }
  int InnerWidth() const { return kOuterWidth - 2 * kFrame; }
  int InnerHeight() const { return OuterHeight() - 2 * kFrame; }
  // Where row k (1-based) of a page starts.
  static int RowY(int k) { return (k - 1) * kRowHeight + kTextTop; }
};

// The font the pages are written in.
QFont PageFont();

// The lines of a text as the text box holds them: split at CR LF, LF or CR, each cut to the 256
// bytes (GBK) that one line read from the box can hold.
QStringList BoxLines(const QString& text);

// Whether `name` can name a folder inside "t2p": not empty, no "/", not "." or "..".
bool IsUsableDocumentName(const QString& name);
// program folder + "/t2p/" + name: where the pages of a document go.
QString DocumentFolder(const QString& name);
// The document name of a text file: its file name without the last four characters.
QString DocumentNameOf(const QString& textFilePath);

// Reads a whole text file: UTF-8 (a byte-order mark dropped) when the bytes are valid UTF-8,
// otherwise GBK. Empty when it cannot be read.
std::optional<QString> ReadTextFile(const QString& path);

struct RenderResult {
  int pagesSaved = 0;
  int pagesFailed = 0;
  int linesDrawn = 0;
};

// Draws the non-empty lines, `layout.linesPerPage` to a page, each at x = 5, y = (k - 1) * 18 + 2
// over `background` (drawn at the top-left at its own size, may be null) and saves page n as
// `folder` + "/n.jpg" with `jpegFlags`. Empty lines take no row. `saveFailed` is told of every
// page that could not be saved; rendering goes on with the next.
RenderResult RenderPages(const QStringList& lines, const PageLayout& layout,
                         const QImage& background, const QString& folder, int32_t jpegFlags,
                         const std::function<void(int page)>& saveFailed = {});

// One page as RenderPages draws it (for the window's preview and the tests).
QImage DrawPage(const QStringList& pageLines, const PageLayout& layout, const QImage& background);

}  // namespace ostrelay
