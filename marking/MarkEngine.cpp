#include "marking/MarkEngine.h"

#include "platform/CodePage.h"
#include "platform/PictureBox.h"
#include "platform/Units.h"
#include "render/Bars.h"
#include "render/DrawingContext.h"
#include "render/FitWidth.h"
#include "render/ImageMark.h"
#include "render/TextMark.h"

namespace ostrelay {

namespace {

// One picture on its way through the steps.
struct Work {
  QImage picture;
  UnmarkedParts unmarked;
  int blendsLeft = 0;  // blended steps still to come: until then, keep what marks cover
  DrawingContext ctx;  // the measuring label and the canvas's font
  QStringList refusals;

  void KeepUnder(const QRect& rect) {
    if (blendsLeft > 0 && !rect.isEmpty()) unmarked.Keep(picture, rect);
  }
  void Blend(int16_t strength) {
    --blendsLeft;
    if (picture.isNull() || strength < 0 || strength > 255) return;
    unmarked.BlendInto(picture, strength);
  }
};

}  // namespace

std::optional<int16_t> PositionCode(const QString& stored) {
  bool ok = false;
  const double value = stored.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return ToInt16(value);
}

MarkEngine::MarkEngine(const MarkSettings& settings, const MarkChecks& checks, MarkOrder order)
    : settings_(settings), checks_(checks), order_(order) {
  if (checks_.imageLogo) logo_ = LoadPicture(settings_.imageLogo.picturePath);
  if (checks_.imageWatermark) watermark_ = LoadPicture(settings_.imageWatermark.picturePath);
  // A mark that fits the width is scaled for each picture from its picture with the mask colour
  // already left out, once.
  if (settings_.imageLogo.fitWidth)
    logo_ = MaskedMarkPicture(logo_, settings_.imageLogo.maskColour);
  if (settings_.imageWatermark.fitWidth)
    watermark_ = MaskedMarkPicture(watermark_, settings_.imageWatermark.maskColour);
}

bool MarkEngine::AnyTicked() const {
  const MarkChecks& c = checks_;
  return c.bar || c.textLogo || c.imageLogo || c.imageWatermark || c.textWatermark;
}

PictureRoom MarkEngine::RoomFor(const MarkTexts& texts, int pictureWidth) const {
  if (!checks_.bar) return {};
  // The label as the text marks leave it: the last one drawn set its font.
  MeasuringLabel label;
  if (checks_.textWatermark)
    label.SetFont(settings_.textWatermark.font);
  else if (checks_.textLogo)
    label.SetFont(settings_.textLogo.font);
  return BarsOutsideRoom(label, settings_.bars, texts.bar1, texts.bar2, pictureWidth);
}

MarkEngine::Marked MarkEngine::Mark(QImage source, const MarkTexts& texts,
                                    const StepObserver& observer, PictureMemory* memory,
                                    QImage* roomy) const {
  const MarkSettings& s = settings_;
  Work work;
  work.picture = source.isNull() || source.format() == QImage::Format_RGB32
                     ? std::move(source)
                     : ToSurfaceImage(source);
  work.blendsLeft = int(checks_.imageWatermark) + int(checks_.textWatermark);

  // One routine for both text marks (drawing `text`, the mark's text with its labels filled) and
  // one for both image marks; a watermark is blended at its strength once it is drawn.
  auto textMark = [&work, &observer](const char* step, const TextMarkSettings& stored,
                                     const QString& text, bool watermark) {
    TimedStep(observer, step, [&] {
      const TextMarkSettings m = FittedTextMark(stored, work.picture.width());
      work.ctx.label.SetFont(m.font);
      work.ctx.label.SetCaption(text);
      const QFont font = MakeFont(m.font);
      const std::optional<int16_t> code = PositionCode(m.position);
      const std::optional<int16_t> length = AnsiByteLength(text);
      if (code && length) {
        if (const std::optional<QRect> r = TextMarkBounds(work.picture.size(), work.ctx.label, font,
                                                          m.x, m.y, *code, *length, text)) {
          work.KeepUnder(*r);
          DrawTextMarkInto(work.picture, work.ctx.label, font, m.x, m.y, *code, m.colour, *length,
                           text);
        }
      }
      if (watermark) work.Blend(m.blend);
    });
  };
  auto imageMark = [&work, &observer](const char* step, const ImageMarkSettings& m,
                                      const QImage& picture, bool watermark) {
    TimedStep(observer, step, [&] {
      const std::optional<int16_t> code = PositionCode(m.position);
      if (code && m.fitWidth) {
        // Scaled to the picture: no mark is too large for it.
        const int width = work.picture.width();
        const QImage fitted = FittedMarkPicture(picture, m.widthPercent, width);
        if (!fitted.isNull()) {
          if (const std::optional<QPoint> at =
                  ImageMarkOrigin(*code, work.picture.size(), fitted.size(),
                                  FittedLength(m.x, width), FittedLength(m.y, width))) {
            work.KeepUnder(QRect(*at, fitted.size()) & work.picture.rect());
            DrawMarkPictureInto(work.picture, fitted, *at);
          }
        }
      } else if (code && !picture.isNull()) {
        if (picture.height() > kMaxMarkHeight || picture.width() > kMaxMarkWidth) {
          work.refusals << QStringLiteral("选择LOGO图片过大,会影响原图内容!");
        } else if (!work.picture.isNull()) {
          if (const std::optional<QPoint> at =
                  ImageMarkOrigin(*code, work.picture.size(), picture.size(), m.x, m.y)) {
            work.KeepUnder(QRect(*at, picture.size()) & work.picture.rect());
            DrawMaskedImageInto(work.picture, picture, *at, m.maskColour);
          }
        }
      }
      if (watermark) work.Blend(m.blend);
    });
  };
  auto textLogo = [&] { textMark("text logo", s.textLogo, texts.textLogo, false); };
  auto textWatermark = [&] {
    textMark("text watermark", s.textWatermark, texts.textWatermark, true);
  };
  auto imageLogo = [&] { imageMark("image logo", s.imageLogo, logo_, false); };
  auto imageWatermark = [&] { imageMark("image watermark", s.imageWatermark, watermark_, true); };

  const MarkChecks& c = checks_;
  if (c.textLogo) textLogo();
  if (order_ == MarkOrder::Batch) {
    if (c.imageWatermark) imageWatermark();
    if (c.textWatermark) textWatermark();
  } else {
    if (c.textWatermark) textWatermark();
    if (c.imageWatermark) imageWatermark();
  }
  if (c.imageLogo) imageLogo();
  if (c.bar && !work.picture.isNull()) {
    TimedStep(observer, "bars", [&] {
      // Bars that draw nothing (a style or bar count never set) leave the picture as it is.
      DrawBarsOnto(work.ctx, s.bars, texts.bar1, texts.bar2, work.picture, memory, roomy);
    });
  }
  return {std::move(work.picture), std::move(work.refusals)};
}

}  // namespace ostrelay
