// The wrong-answer log "错题集.txt": one record per drill, appended in the
// current working directory, and the summary line that ends every drill.
//
// The log is flushed after every write, so a drill that is cut short (even by
// a killed process) keeps every entry written before; a file object is closed
// on every way out of a drill.
#pragma once

#include "host/host.h"

namespace drillwick {

class DrillLog {
 public:
  DrillLog() = default;
  DrillLog(const DrillLog&) = delete;
  DrillLog& operator=(const DrillLog&) = delete;
  // A drill left by an error closes its file here; the error stays the one raised.
  ~DrillLog();

  // Each returns 0, or -1 with the host's error set.
  // Opens the file for appending with the host's `open` kept from start-up.
  int open();
  // Writes one text and flushes it.
  int write(PyObject* piece);
  int write(Text piece) { return write(text(piece)); }
  int close();

 private:
  Ref file_;
};

// The four log operations every mode shares; each returns 0, or -1 with the
// host's error set.

// Opens the log, writes the opening separator line and the mode's header,
// filled with the start time stamp and, where the header has a second
// placeholder, the mode's value.
int BeginDrillLog(DrillLog& log, Text header, PyObject* mode_value = nullptr);

// One wrong reply: the question text, then the reply and the reference answer.
int AppendWrongAnswer(DrillLog& log, PyObject* question, PyObject* reply, PyObject* key);

// The footer (or, when it cannot be made, the fallback footer), the closing
// separator line, and the file closed.
int EndDrillLog(DrillLog& log, long long count, long long wrong);

// The console summary of the drill, or "继续加油鸭！" when it cannot be made.
int PrintDrillSummary(long long count, long long wrong);

// The end every mode shares: EndDrillLog, PrintDrillSummary, then the
// callable's result 0 (or null with the host's error set).
PyObject* finish_drill(DrillLog& log, long long count, long long wrong);

}  // namespace drillwick
