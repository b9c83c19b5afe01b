#pragma once

#include <QString>
#include <utility>

namespace ostrelay {

// Makes a control with its object name ("Command3", "Text1"), so that every window's controls
// can be found by name (findChild) the same way.
template <typename Control, typename... Args>
Control* Named(const char* name, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)...);
  control->setObjectName(QLatin1String(name));
  return control;
}

// A control of an array of controls that share one name (the option buttons of one choice),
// told apart by its "Index" property.
template <typename Control, typename... Args>
Control* Indexed(const char* name, int index, Args&&... args) {
  auto* control = Named<Control>(name, std::forward<Args>(args)...);
  control->setProperty("Index", index);
  return control;
}

}  // namespace ostrelay
