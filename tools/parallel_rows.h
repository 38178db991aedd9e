// Spreading the rows of a picture over threads.
#pragma once

#include <functional>

// Calls renderRow(row) once for every row from 0 to rows - 1, on `threads` threads that each
// take the next row that no thread has taken yet. Meanwhile progress(rowsDone) is called on the
// calling thread about ten times a second, and once more at the end with rows. Throws
// std::runtime_error when a thread cannot be started.
void forEachRow(int rows, int threads, const std::function<void(int row)>& renderRow,
                const std::function<void(long rowsDone)>& progress);
