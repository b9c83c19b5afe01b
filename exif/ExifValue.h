#pragma once

#include <QString>
#include <cstdint>
#include <variant>

namespace ostrelay {

// One decoded EXIF value: empty, a 32-bit signed integer, or text.
class ExifValue {
 public:
  ExifValue() = default;  // empty
  static ExifValue FromInteger(int32_t value);
  static ExifValue FromText(QString text);

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsInteger() const { return std::holds_alternative<int32_t>(value_); }
  bool IsText() const { return std::holds_alternative<QString>(value_); }
  // The integer, or 0 when the value is not one.
  int32_t Integer() const;

  // The value as the labels and the viewer show it: empty gives the empty text, an integer its
  // decimal digits (with "-" when negative), a text itself.
  QString ToText() const;

  friend bool operator==(const ExifValue&, const ExifValue&) = default;

 private:
  std::variant<std::monostate, int32_t, QString> value_;
};

}  // namespace ostrelay
