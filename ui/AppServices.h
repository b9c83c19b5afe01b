#pragma once

#include "marking/MarkSettings.h"
#include "marking/RunLog.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"

namespace ostrelay {

// What the program's windows share: the one mark settings record and run log of the program,
// and the services through which they talk to the user and the desktop. The application owns
// them; the tests hand in scripted ones.
struct AppServices {
  MarkSettings& settings;
  RunLog& runLog;
  Dialogs& dialogs;
  Desktop& desktop;
  const Clock& clock;
};

}  // namespace ostrelay
