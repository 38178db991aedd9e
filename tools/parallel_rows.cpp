#include "parallel_rows.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

void forEachRow(int rows, int threads, const std::function<void(int row)>& renderRow,
                const std::function<void(long rowsDone)>& progress) {
  std::atomic<int> nextRow{0};
  std::atomic<long> rowsDone{0};
  std::mutex mutex;
  std::condition_variable finished;
  int running = threads;
  auto work = [&] {
    for (int row = nextRow++; row < rows; row = nextRow++) {
      renderRow(row);
      ++rowsDone;
    }
    std::lock_guard lock(mutex);
    --running;
    finished.notify_one();
  };
  {
    std::vector<std::jthread> workers;
    workers.reserve(static_cast<size_t>(threads));
    try {
      for (int i = 0; i < threads; ++i) {
        workers.emplace_back(work);
      }
    } catch (const std::system_error& error) {
      nextRow = rows;  // the threads that did start stop after their row
      throw std::runtime_error(std::string("cannot start a render thread: ") + error.what());
    }
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) {
      lock.unlock();
      progress(rowsDone);
      lock.lock();
    }
  }
  progress(rows);
}
