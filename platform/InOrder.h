#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrelay {

// Runs work(0) .. work(count - 1) on `workers` threads and hands each result to deliver on the
// calling thread, in index order, as soon as it and every result before it are done. At most a
// few results wait at a time, so memory stays bounded however long the list. Once `stop` is
// set no further index is started; the ones started are finished and delivered. Returns how
// many were delivered. `work` must not throw; `deliver` may take its time (a message box).
template <typename Result>
int RunInOrder(int count, int workers, const std::atomic<bool>& stop,
               const std::function<Result(int)>& work,
               const std::function<void(int, Result&)>& deliver) {
  workers = std::clamp(workers, 1, std::max(count, 1));
  int delivered = 0;
  if (workers == 1) {
    for (; delivered < count && !stop; ++delivered) {
      Result result = work(delivered);
      deliver(delivered, result);
    }
    return delivered;
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::map<int, Result> done;
  int started = 0;
  const int window = 2 * workers;  // results that may be done ahead of the one awaited
  int awaited = 0;                 // the next index to deliver (read under the mutex)
  constexpr auto kTick = std::chrono::milliseconds(50);  // a stop set from outside is seen by then

  auto loop = [&] {
    for (;;) {
      int index = 0;
      {
        std::unique_lock lock(mutex);
        while (!stop && started < count && started >= awaited + window)
          changed.wait_for(lock, kTick);
        if (stop || started >= count) return;
        index = started++;
      }
      Result result = work(index);
      {
        std::lock_guard lock(mutex);
        done.emplace(index, std::move(result));
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(workers));
  for (int i = 0; i < workers; ++i) threads.emplace_back(loop);

  for (;;) {
    std::unique_lock lock(mutex);
    auto next = done.find(awaited);
    while (next == done.end() && !(awaited == started && (stop || started >= count))) {
      changed.wait_for(lock, kTick);
      next = done.find(awaited);
    }
    if (next == done.end()) break;  // everything started was delivered, and nothing more starts
    Result result = std::move(next->second);
    done.erase(next);
    lock.unlock();
    deliver(awaited, result);
    lock.lock();
    delivered = ++awaited;
    lock.unlock();
    changed.notify_all();
  }
  for (std::thread& t : threads) t.join();
  return delivered;
}

}  // namespace ostrelay
