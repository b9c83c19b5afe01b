/*
 * Marks one picture in memory. Mark turns it into a 32-bit RGB image and passes it through each
 * ticked mark in a fixed order, with a Work value that carries the picture, the pixels kept from
 * under marks, and refusal messages. While a watermark step is still to come, each mark first
 * keeps the pixels it will cover. Each watermark step then blends those kept pixels back at its
 * strength, so earlier marks come out faded too. The order of the two watermarks follows
 * MarkOrder, as the steps of MarkingRun::MarkPicture do, and an optional observer is told how long
 * each step took.
 */
#include "app/MarkEngine.h"

#include "app/Bars.h"
#include "app/MarkingRun.h"
#include "platform/Gbk.h"
#include "platform/PictureBox.h"
#include "render/DrawingContext.h"
#include "render/ImageMark.h"
#include "render/TextMark.h"

namespace ostrelay {

// What the text logo and the text watermark have in common; the watermark's blend comes with it.
struct MarkEngine::TextMark {
  const char* step;
  // text and position refer into the settings and texts the value was built from, so it must not
  // outlive them; Mark keeps it only for its own duration.
  const QString& text;
  FontSpec font;
  WinColor colour;
  const QString& position;
  int16_t x, y;
  // Set only for the watermarks; empty means the step draws without blending.
  std::optional<int16_t> blend;
};

// What the image logo and the image watermark have in common.
struct MarkEngine::ImageMark {
  const char* step;
  const QImage& picture;
  WinColor mask;
  const QString& position;
  int16_t x, y;
  std::optional<int16_t> blend;
};

namespace {

// One picture on its way through the steps.
struct Work {
  QImage picture;
  UnmarkedParts unmarked;
  // Example with both watermarks ticked: it starts at 2. The text logo and the first watermark
  // keep what they cover, the first blend leaves 1, the second watermark still keeps, and after
  // its blend 0 is left, so the image logo keeps nothing.
  int blendsLeft = 0;  // blended steps still to come: until then, keep what marks cover
  DrawingContext ctx;  // the measuring label and the canvas's font
  QStringList refusals;

  void KeepUnder(const QRect& rect) {
    if (blendsLeft > 0 && !rect.isEmpty()) unmarked.Keep(picture, rect);
  }
  void Blend(int16_t strength) {
    // Counted down before the checks, so a step with an empty picture or a strength outside 0 to
    // 255 still uses up its blend without blending.
    --blendsLeft;
    if (picture.isNull() || strength < 0 || strength > 255) return;
    unmarked.BlendInto(picture, strength);
  }
};

template <typename F>
void Timed(const StepObserver& observer, const char* step, F&& work) {
  // With no observer the work runs untimed; otherwise its steady-clock duration is reported under
  // the step's name once it finishes.
  if (!observer) {
    work();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  work();
  observer(step, std::chrono::steady_clock::now() - start);
}

}  // namespace

MarkEngine::MarkEngine(const MarkSettings& settings, const MarkChecks& checks, MarkOrder order)
    : settings_(settings), checks_(checks), order_(order) {
  // Each mark picture is loaded once for every later Mark call; an unticked mark leaves its
  // picture empty.
  if (checks_.imageLogo) logo_ = LoadPicture(settings_.ILFileName);
  if (checks_.imageWatermark) watermark_ = LoadPicture(settings_.ImgWMfilename);
}

bool MarkEngine::AnyTicked() const {
  const MarkChecks& c = checks_;
  return c.bar || c.textLogo || c.imageLogo || c.imageWatermark || c.textWatermark;
}

MarkEngine::Marked MarkEngine::Mark(QImage source, const MarkTexts& texts,
                                    const StepObserver& observer, PictureMemory* memory) const {
  const MarkSettings& s = settings_;
  Work work;
  // An empty picture or one already in RGB32 is moved in as it is; any other is converted, so
  // every step draws on one format.
  work.picture = source.isNull() || source.format() == QImage::Format_RGB32
                     ? std::move(source)
                     : ToSurfaceImage(source);
  work.blendsLeft = int(checks_.imageWatermark) + int(checks_.textWatermark);

  auto textMark = [&work, &observer](const TextMark& m) {
    Timed(observer, m.step, [&] {
      work.ctx.label.SetFont(m.font);
      work.ctx.label.SetCaption(m.text);
      const QFont font = MakeFont(m.font);
      // A position or text that cannot be converted draws nothing, but a watermark still blends
      // below.
      const std::optional<int16_t> code = PositionCode(m.position);
      const std::optional<int16_t> length = AnsiByteLength(m.text);
      if (code && length) {
        // Bounds are taken before drawing, so the pixels the text will cover are kept first; no
        // bounds means the text is not drawn.
        if (const std::optional<QRect> r = TextMarkBounds(work.picture.size(), work.ctx.label, font,
                                                          m.x, m.y, *code, *length, m.text)) {
          work.KeepUnder(*r);
          DrawTextMarkInto(work.picture, work.ctx.label, font, m.x, m.y, *code, m.colour, *length,
                           m.text);
        }
      }
      if (m.blend) work.Blend(*m.blend);
    });
  };
  auto imageMark = [&work, &observer](const ImageMark& m) {
    Timed(observer, m.step, [&] {
      const std::optional<int16_t> code = PositionCode(m.position);
      if (code && !m.picture.isNull()) {
        // An oversized mark picture adds a refusal message and draws nothing, but the step carries
        // on and still blends.
        if (m.picture.height() > kMaxMarkHeight || m.picture.width() > kMaxMarkWidth) {
          work.refusals << QStringLiteral("选择LOGO图片过大,会影响原图内容!");
        } else if (!work.picture.isNull()) {
          if (const std::optional<QPoint> at =
                  ImageMarkOrigin(*code, work.picture.size(), m.picture.size(), m.x, m.y)) {
            // The mark's rectangle is clipped to the picture, so only pixels inside it are kept.
            work.KeepUnder(QRect(*at, m.picture.size()) & work.picture.rect());
            DrawMaskedImageInto(work.picture, m.picture, *at, m.mask);
          }
        }
      }
      if (m.blend) work.Blend(*m.blend);
    });
  };

  // The logos carry no blend, so they never count down blendsLeft.
  const TextMark textLogo{"text logo", texts.textLogo, s.TextLogoFont(), s.TLcolor, s.TLpos,
                          s.TLx, s.TLy, std::nullopt};
  const TextMark textWatermark{"text watermark", texts.textWatermark, s.TextWatermarkFont(),
                               s.TxtWMcolor, s.TxtWMpos, s.TxtWMx, s.TxtWMy, s.TxtWMblend};
  const ImageMark imageWatermark{"image watermark", watermark_, s.ImgWMmaskcolor, s.ImgWMpos,
                                 s.ImgWMx, s.ImgWMy, s.ImgWMblend};
  const ImageMark imageLogo{"image logo", logo_, s.ILMaskColor, s.ILPos, s.ILX, s.ILY,
                            std::nullopt};

  const MarkChecks& c = checks_;
  if (c.textLogo) textMark(textLogo);
  if (order_ == MarkOrder::Batch) {
    if (c.imageWatermark) imageMark(imageWatermark);
    if (c.textWatermark) textMark(textWatermark);
  } else {
    if (c.textWatermark) textMark(textWatermark);
    if (c.imageWatermark) imageMark(imageWatermark);
  }
  if (c.imageLogo) imageMark(imageLogo);
  // Bars come last; with style 1 they return a taller picture, whose surface comes from memory
  // when one is given.
  if (c.bar && !work.picture.isNull()) {
    Timed(observer, "bars", [&] {
      // Bars that draw nothing (a style or bar count never set) leave the picture as it is.
      DrawBarsOnto(work.ctx, s, texts.bar1, texts.bar2, work.picture, memory);
    });
  }
  return {std::move(work.picture), std::move(work.refusals)};
}

}  // namespace ostrelay
