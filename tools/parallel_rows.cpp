#include "parallel_rows.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

void forEachBand(int bands, int threads, const std::function<void(int band, int worker)>& work,
                 const std::function<void(long bandsDone)>& progress) {
  std::atomic<int> nextBand{0};
  std::atomic<long> bandsDone{0};
  std::mutex mutex;
  std::condition_variable finished;
  int running = threads;
  std::exception_ptr failure;
  auto takeBands = [&](int worker) {
    try {
      for (int band = nextBand++; band < bands; band = nextBand++) {
        work(band, worker);
        ++bandsDone;
      }
    } catch (...) {
      nextBand = bands;
      std::lock_guard lock(mutex);
      if (!failure) {
        failure = std::current_exception();
      }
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
        workers.emplace_back(takeBands, i);
      }
    } catch (const std::system_error& error) {
      nextBand = bands;  // the threads that did start stop after their band
      throw std::runtime_error(std::string("cannot start a render thread: ") + error.what());
    }
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) {
      lock.unlock();
      progress(bandsDone);
      lock.lock();
    }
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
  progress(bands);
}
