// Helper threads for work that is shared out the same way every time, so
// that results do not depend on how many threads there are: the threads
// are started once and take share after share until the crew ends.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace enginelib {

class WorkCrew {
 public:
  // At most `threads` threads share the work, the calling one included
  // (never more than the machine has cores). A thread that cannot be
  // started is done without.
  explicit WorkCrew(unsigned threads);
  ~WorkCrew();
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;

  // The number of shares run() hands out: the helpers and the calling thread.
  int shares() const { return static_cast<int>(threads_.size()) + 1; }

  // Runs job(k) for every share k, k = shares() - 1 on the calling thread,
  // the others on the helpers, and returns when all are done. When jobs
  // throw, the exception of the lowest share is rethrown.
  void run(const std::function<void(int)>& job);

  // Runs job(item, share) for every item 0 .. count - 1: the shares take the
  // items but the last from one counter, each the next one when it is done
  // with the one before (for items whose cost varies), and the calling
  // thread takes the last item when the others are dealt out, so what it
  // alone keeps ends as after that item. Errors as for run().
  void runEach(std::size_t count, const std::function<void(std::size_t, int)>& job);

 private:
  void serve(int helper);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;
  std::vector<std::exception_ptr> failures_;  // [share]
  unsigned generation_ = 0;
  int pending_ = 0;
  bool stopping_ = false;
};

}  // namespace enginelib
