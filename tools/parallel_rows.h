// Spreading the rows of a picture, in bands, over threads.
#pragma once

#include <functional>

// Calls work(band, worker) once for every band from 0 to bands - 1, on `threads` threads that each
// take the next band that no thread has taken yet; worker, from 0 to threads - 1, says which
// thread runs it, for state of that thread's own. Meanwhile progress(bandsDone) is called on the
// calling thread about ten times a second, and once more at the end with bands. An exception that
// work throws ends the threads after their band and is thrown again here once all have ended.
// Throws std::runtime_error when a thread cannot be started.
void forEachBand(int bands, int threads, const std::function<void(int band, int worker)>& work,
                 const std::function<void(long bandsDone)>& progress);
