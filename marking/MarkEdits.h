#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "marking/MarkSettings.h"
#include "platform/Dialogs.h"
#include "platform/FontSpec.h"
#include "platform/WinColor.h"

namespace ostrelay {

// What the five mark settings windows decide without their controls: the rules by which they
// read their boxes, and the values they store in the mark settings on "确定". Each window also
// counts the OK in its mark's sign.

inline constexpr WinColor kWhite = 0xFFFFFF;
inline constexpr WinColor kBlack = 0;

// Messages of the settings windows.
namespace msg {
inline QString AtLeastOneBar() {
  return QStringLiteral("至少应选择一侧广告条，如果不想加入广告条，请在<为图片添加标记>窗口选择");
}
inline QString TopBarText() {
  return QStringLiteral("请输入上侧广告条内容，如果不想加入广告条，请在<为图片添加标记>窗口选择");
}
inline QString BottomBarText() {
  return QStringLiteral("请输入下侧广告条内容，如果不想加入广告条，请在<为图片添加标记>窗口选择");
}
inline QString BarTexts() {
  return QStringLiteral("请输入广告条内容，如果不想加入广告条，请在<为图片添加标记>窗口选择");
}
inline QString DigitsOnly() {
  return QStringLiteral("只能输入数字");
}
inline QString BlendRange() {
  return QStringLiteral("必须输入1~255的整数");
}
inline QString MarkTextMissing() {
  return QStringLiteral(
      "请输入需要加入图片中的文字,如果不想在图片中加入文字LOGO请在<图片添加标记>窗口中选择");
}
inline QString ChoosePictureFirst() {
  return QStringLiteral("请先选择LOGO图片");
}
inline QString WatermarkPictureMissing() {
  return QStringLiteral("请选择LOGO图片，如果不想使用图片水印功能，请在<图片添加标记>窗口选择");
}
inline QString OffsetRange() {
  return QStringLiteral("位置的X和Y必须是0~32767的整数，请重新输入");
}
inline QString PictureUnreadable() {
  return QStringLiteral("无法读取LOGO图片，请重新选择");
}
}  // namespace msg

// The filter of the mark picture's open dialog.
inline QString MarkPictureFilter() {
  return QStringLiteral("所有支持图片文件(*.jpg,*.bmp,*.gif)|*.jpg;*.bmp;*.gif");
}

// A font size as the windows keep it: whole points, halves to the even neighbour (10.5 -> 10,
// 11.5 -> 12).
int16_t WholePoints(float size);

// The font a settings window works with when it opens on a stored mark: the stored font, with
// the face and size of `start` for a face or size never set.
FontSpec LoadedFont(const FontSpec& stored, const FontSpec& start);

// The font dialog of a settings window, started from `preset`: the chosen font with its size in
// whole points, or empty when the user cancelled.
std::optional<FontSpec> ChooseWorkingFont(Dialogs& dialogs, const FontSpec& preset);
// The colour dialog, started from `current`; empty when cancelled.
std::optional<WinColor> ChooseWorkingColour(Dialogs& dialogs, WinColor current);

// The background that keeps a text box readable after its text took `text`: white text on white
// turns the box black, black text on black turns it white; otherwise it stays `background`.
WinColor ReadableBackground(WinColor text, WinColor background);

// An offset box read as a 16-bit offset: an integer from -32768 to 32767 (the boxes take
// digits only, so in practice 0 to 32767). Empty for an empty box or a number out of range.
std::optional<int16_t> ParseOffset(const QString& text);

struct Offsets {
  int16_t x = 0;
  int16_t y = 0;
};
// The offsets of the position frame: X and Y of "绝对位置" for code 0, the relative X and Y for
// any other code. `boxes` are Text1 to Text4. Empty when a box that counts cannot be read.
std::optional<Offsets> ChosenOffsets(int positionChoice, const std::array<QString, 4>& boxes);

// The position code a window shows for a stored one: the stored number when it is a whole
// number from 0 to `highest`, otherwise 0 (a position never set up is stored empty).
int LoadedPositionCode(const QString& stored, int highest);

// The number at the start of a text, as the blend box reads it: leading blanks, a sign, digits,
// a decimal part and an exponent; 0 when the text starts with anything else.
double LeadingNumber(const QString& text);

// What an entry in the blend strength box does.
struct BlendEntry {
  enum class Kind {
    Set,     // the slider takes `value`
    Ignore,  // outside 1 to 255: the slider keeps its value
    Reset,   // 0 or no number: the box goes back to 128 with a message
  };
  Kind kind;
  int value = 0;
};
BlendEntry ReadBlendEntry(const QString& text);
inline constexpr int kBlendMin = 1;
inline constexpr int kBlendMax = 255;
inline constexpr int kBlendStart = 128;

// The two sample pictures of the blend preview (a background and a text picture of one size),
// and the preview: the text picture over the background at `strength` / 255.
QImage BlendSampleBackground();
QImage BlendSampleText();
QImage BlendPreview(const QImage& background, const QImage& text, int strength);

// The user's own samples, once a photo is chosen: the photo at `path` cut to the samples' shape
// around its middle and scaled to their size (null when it cannot be read), and that sample with
// the mark drawn in its middle: a text in the mark's font and colour, or a mark picture without
// its mask colour, each scaled down as far as it must to fit.
QImage PhotoSample(const QString& path);
QImage TextSampleOver(const QImage& photo, const QString& text, const FontSpec& font,
                      WinColor colour);
QImage PictureSampleOver(const QImage& photo, const QImage& mark, WinColor maskColour);

// ---- What "确定" stores, window by window ----

// The advertising bars window.
struct BarsEdit {
  int16_t sides = 3;      // 1 top, 2 bottom, 3 both, 0 none
  int16_t style = 1;      // 1 outside the picture, 2 inside
  int16_t textPlace = 2;  // 0 left, 1 right, 2 centre
  FontSpec font{QStringLiteral("Arial"), 11};
  WinColor barColour = kBlack;
  WinColor textColour = kWhite;
  QString topText;
  QString bottomText;
  bool fitWidth = false;  // "按图片宽度缩放"
};
// Which bars: 1 top, 2 bottom, 3 both, 0 none.
int16_t BarSidesOf(bool top, bool bottom);
// The notices for empty bar texts of the chosen bars; none when every chosen bar has a text.
QStringList BarNotices(int16_t sides, const QString& topText, const QString& bottomText);
// Stores the bars (which bars, texts, colours, style, text place, font, fitting the width). The
// caller has refused a choice of no bar.
void StoreBars(BarSettings& bars, const BarsEdit& edit);

// A text mark: the text watermark and the text logo.
struct TextMarkEdit {
  QString text;
  FontSpec font;
  WinColor colour = kBlack;
  int16_t position = 0;
  Offsets offsets;
  int16_t blend = kBlendStart;  // the text watermark only
  bool fitWidth = false;        // "按图片宽度缩放"
};
// Stores a text mark; its blend only for the watermark (the logo's stays 0).
void StoreTextMark(TextMarkSettings& mark, const TextMarkEdit& edit, bool watermark);

// An image mark: the image watermark and the image logo.
struct ImageMarkEdit {
  QString picturePath;
  WinColor maskColour = kWhite;
  int16_t position = 0;
  Offsets offsets;
  int16_t blend = kBlendStart;  // the image watermark only
  bool fitWidth = false;        // "按图片宽度缩放"
  int16_t widthPercent = kDefaultWidthPercent;
};
// Stores an image mark; its blend only for the watermark (the logo's stays 0).
void StoreImageMark(ImageMarkSettings& mark, const ImageMarkEdit& edit, bool watermark);

}  // namespace ostrelay
