/*
 * Holds one decoded EXIF value as a variant that is empty, an integer or text. Each factory sets
 * one alternative, and the readers give 0 or the empty text for the others.
 */
#include "exif/ExifValue.h"

#include <utility>

namespace ostrelay {

ExifValue ExifValue::FromInteger(int32_t value) {
  ExifValue v;
  v.value_ = value;
  return v;
}

ExifValue ExifValue::FromText(QString text) {
  ExifValue v;
  v.value_ = std::move(text);
  return v;
}

int32_t ExifValue::Integer() const {
  const int32_t* i = std::get_if<int32_t>(&value_);
  return i ? *i : 0;
}

QString ExifValue::ToText() const {
  if (const int32_t* i = std::get_if<int32_t>(&value_)) return QString::number(*i);
  if (const QString* s = std::get_if<QString>(&value_)) return *s;
  // Only the empty alternative reaches here.
  return {};
}

}  // namespace ostrelay
