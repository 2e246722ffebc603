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

  // Opens the file for appending. False with the host's error set.
  bool open();
  // Writes one text and flushes it.
  bool write(PyObject* piece);
  bool write(Text piece) { return write(text(piece)); }
  bool close();

 private:
  Ref file_;
};

// Opens the log, writes the opening separator line and the mode's header,
// filled with the start time stamp and, where the header has a second
// placeholder, the mode's value.
bool BeginDrillLog(DrillLog& log, Text header, PyObject* mode_value = nullptr);

// One wrong reply: the question text, then the reply and the reference answer.
bool AppendWrongAnswer(DrillLog& log, PyObject* question, PyObject* reply, PyObject* key);

// The footer (or, when it cannot be made, the fallback footer), the closing
// separator line, and the file closed.
bool EndDrillLog(DrillLog& log, long long count, long long wrong);

// The console summary of the drill, or "继续加油鸭！" when it cannot be made.
bool PrintDrillSummary(long long count, long long wrong);

// The end every mode shares: EndDrillLog, PrintDrillSummary, then the
// callable's result 0 (or NULL with the host's error set).
PyObject* finish_drill(DrillLog& log, long long count, long long wrong);

}  // namespace drillwick
