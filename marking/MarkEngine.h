#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

#include "marking/MarkSettings.h"
#include "platform/PictureMemory.h"

namespace ostrelay {

// The order of the mark steps: the batch run blends the image watermark last, the single run
// the text watermark.
enum class MarkOrder { Batch, Single };

// The four mark texts of one picture, with their labels filled.
struct MarkTexts {
  QString bar1, bar2, textLogo, textWatermark;
};

// Told how long a step of a picture took; called from the thread that marks the picture.
using StepObserver = std::function<void(const char* step, std::chrono::nanoseconds time)>;

// Runs `work` and tells the observer, if any, how long it took; gives back what `work` gives.
template <typename F>
auto TimedStep(const StepObserver& observer, const char* step, F&& work) {
  if (!observer) return work();
  struct Report {
    const StepObserver& observer;
    const char* step;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ~Report() { observer(step, std::chrono::steady_clock::now() - start); }
  } report{observer, step};
  return work();
}

// A position code as stored ("2") converted to a number as the drawing needs it; empty when the
// text is not a number or leaves 16 bits.
std::optional<int16_t> PositionCode(const QString& stored);

// Draws the ticked marks of one run into pictures in memory. Everything that is the same for
// every picture (the settings, the ticks, the mark pictures) is fixed when the engine is made;
// Mark is const and may be called from several threads at once.
class MarkEngine {
 public:
  MarkEngine(const MarkSettings& settings, const MarkChecks& checks, MarkOrder order);

  bool AnyTicked() const;
  const MarkSettings& Settings() const { return settings_; }

  struct Marked {
    QImage picture;        // null when the source could not be read
    QStringList refusals;  // messages of steps that refused to draw, in step order
  };
  // Draws the ticked marks into `source` (taken without copying) one after another in the
  // run's order; a watermark blends what is drawn so far over the unmarked picture.
  // Big buffers come from, and go back to, `memory` when one is given. When `source` was
  // decoded into `roomy` with the room RoomFor tells, bars outside grow it there; the marked
  // picture may then be `roomy`'s, so keep `roomy` until the marked picture is written.
  Marked Mark(QImage source, const MarkTexts& texts, const StepObserver& observer = {},
              PictureMemory* memory = nullptr, QImage* roomy = nullptr) const;

  // The rows that the bars will add above and below a picture with these texts. Bars that fit
  // the picture's width need its width, `pictureWidth`; without it (0) they reserve none and
  // grow a copy of the picture instead.
  PictureRoom RoomFor(const MarkTexts& texts, int pictureWidth = 0) const;

 private:
  MarkSettings settings_;
  MarkChecks checks_;
  MarkOrder order_;
  QImage logo_;       // the image logo's picture, loaded once (masked when it fits the width)
  QImage watermark_;  // the image watermark's picture
};

}  // namespace ostrelay
