#pragma once
// What the progress window reads from a long job: counters the job's worker
// publishes (atomics, read on the UI thread) and a stop the window asks for
// when the user presses Esc or closes it. A job reports finished once its
// worker has ended, stopped or not.
class IProgressJob {
 public:
  virtual ~IProgressJob() = default;
  virtual int Done() const = 0;
  virtual int Total() const = 0;
  virtual bool Finished() const = 0;
  virtual void RequestStop() = 0;
};

// The right end (exclusive) of the bar that starts at x 5 and is 290 pixels
// long when full: 5 + trunc(done ÷ total × 290), done held to 0 … total. A
// total of 0 or less draws no bar.
int ProgressBarEnd(int done, int total);
