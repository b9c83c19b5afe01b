#pragma once

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <optional>

namespace ostrelay {

// Where a position code puts a mark, axis by axis: 0 absolute and 1 top left are near/near,
// 2 top centre, 3 top right, 4 middle left, 5 middle right, 6 bottom left, 7 bottom centre,
// 8 bottom right, 9 centre.
enum class AxisRule { Near, Centre, Far };
struct PlacementRules {
  AxisRule horizontal;
  AxisRule vertical;
};
// Empty for a code outside 0 to 9.
std::optional<PlacementRules> RulesForCode(int code);

// The top-left point of a mark of size `mark` on a picture of size `picture`, with offsets x
// and y that move it inward from the near and far edges and rightward or downward from the
// centre. `frame` is added to the picture's size and `farInset` taken off at the far edges:
// text marks measure a framed canvas against a frameless label (frame 4, inset 5), image marks
// a framed canvas against a framed holder, whose frames cancel (frame 0, inset 0). Fractions
// are rounded half to even. Empty when the point leaves the 16-bit range. A code outside 0 to 9
// gives (0, 0).
std::optional<QPoint> PlaceMark(int code, QSize picture, QSize mark, int16_t x, int16_t y,
                                int frame, int farInset);

}  // namespace ostrelay
