#pragma once

namespace ostrelay {

// The busy (wait) pointer around long work. Calls nest: the pointer returns to normal when every
// BeginBusy has had its EndBusy. Without a GUI application (the command line) they only count.
void BeginBusy();
void EndBusy();
int BusyDepth();

class BusyScope {
 public:
  BusyScope() { BeginBusy(); }
  ~BusyScope() { EndBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace ostrelay
