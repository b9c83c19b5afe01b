/*
 * Turns a position code and offsets into a mark's top-left point. RulesForCode maps the code to a
 * near, centre or far rule for each axis, and PlaceOnAxis computes each axis under its rule,
 * sizing the picture by the frame and pulling in far edges by the inset.
 */
#include "render/MarkPlacement.h"

#include "platform/Units.h"

namespace ostrelay {
namespace {

std::optional<int16_t> PlaceOnAxis(AxisRule rule, int outer, int mark, int offset, int farInset) {
  switch (rule) {
    case AxisRule::Near:
      return ToInt16(offset);
    case AxisRule::Centre:
      // Example: a 101-wide mark on an 800-wide picture with frame 4 starts at (804 - 101) / 2 =
      // 351.5 before the offset.
      return ToInt16((outer - mark) / 2.0 + offset);
    case AxisRule::Far:
      // Example: outer 804, mark 100, offset 10, inset 5 gives 689.
      return ToInt16(static_cast<double>(outer - mark) - offset - farInset);
  }
  // Reached only for a value outside the three rules.
  return std::nullopt;
}

}  // namespace

std::optional<PlacementRules> RulesForCode(int code) {
  using enum AxisRule;
  switch (code) {
    case 0:
    case 1:
      return PlacementRules{Near, Near};
    case 2:
      return PlacementRules{Centre, Near};
    case 3:
      return PlacementRules{Far, Near};
    case 4:
      return PlacementRules{Near, Centre};
    case 5:
      return PlacementRules{Far, Centre};
    case 6:
      return PlacementRules{Near, Far};
    case 7:
      return PlacementRules{Centre, Far};
    case 8:
      return PlacementRules{Far, Far};
    case 9:
      return PlacementRules{Centre, Centre};
    default:
      return std::nullopt;
  }
}

std::optional<QPoint> PlaceMark(int code, QSize picture, QSize mark, int16_t x, int16_t y,
                                int frame, int farInset) {
  const std::optional<PlacementRules> rules = RulesForCode(code);
  // An unknown code places the mark at (0, 0) rather than failing.
  if (!rules) return QPoint(0, 0);
  const auto px =
      PlaceOnAxis(rules->horizontal, picture.width() + frame, mark.width(), x, farInset);
  const auto py =
      PlaceOnAxis(rules->vertical, picture.height() + frame, mark.height(), y, farInset);
  // Either axis leaving the 16-bit range fails the whole point.
  if (!px || !py) return std::nullopt;
  return QPoint(*px, *py);
}

}  // namespace ostrelay
