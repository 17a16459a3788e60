// The helper threads of WorkCrew.
#include "enginelib/work_crew.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace enginelib {

// The calling thread counts as one of the threads, hence the - 1: 8 requested on 4 hardware
// threads starts 3 helpers, and 0 or 1 starts none.
WorkCrew::WorkCrew(unsigned threads) {
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const unsigned helpers = std::max(std::min(threads, hardware), 1u) - 1;
  try {
    for (unsigned h = 0; h < helpers; ++h) threads_.emplace_back([this, h] { serve(static_cast<int>(h)); });
  } catch (const std::system_error&) {
    // The helpers started so far do the work.
  }
  failures_.resize(static_cast<std::size_t>(shares()));
}

WorkCrew::~WorkCrew() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

// Helpers take the lower shares and the caller the last one. The call returns only when all are
// done, so job may refer to the caller's locals. If several shares throw, the lowest share's
// exception is rethrown.
void WorkCrew::run(const std::function<void(int)>& job) {
  const int last = shares() - 1;
  std::fill(failures_.begin(), failures_.end(), nullptr);
  if (last > 0) {
    {
      const std::lock_guard lock(mutex_);
      job_ = &job;
      pending_ = last;
      ++generation_;
    }
    wake_.notify_all();
  }
  try {
    job(last);
  } catch (...) {
    failures_[static_cast<std::size_t>(last)] = std::current_exception();
  }
  if (last > 0) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
  }
  for (const std::exception_ptr& failure : failures_)
    if (failure) std::rethrow_exception(failure);
}

// Items are handed out through a shared counter as shares become free, except the last, which the
// caller's share keeps for itself. With 5 items, 0 to 3 are shared out and 4 runs on the calling
// thread.
void WorkCrew::runEach(std::size_t count, const std::function<void(std::size_t, int)>& job) {
  if (count == 0) return;
  const std::size_t last = count - 1;
  std::atomic<std::size_t> next{0};
  run([&](int share) {
    for (std::size_t item = next.fetch_add(1, std::memory_order_relaxed); item < last;
         item = next.fetch_add(1, std::memory_order_relaxed))
      job(item, share);
    if (share + 1 == shares()) job(last, share);
  });
}

void WorkCrew::serve(int helper) {
  unsigned seen = 0;
  while (true) {
    const std::function<void(int)>* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      // Comparing generations stops a helper from running the same job twice.
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
    }
    try {
      (*job)(helper);
    } catch (...) {
      failures_[static_cast<std::size_t>(helper)] = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      --pending_;
    }
    finished_.notify_one();
  }
}

}  // namespace enginelib
