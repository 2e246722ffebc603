#include "drill/drill_log.h"

namespace drillwick {
namespace {

// The local time stamp "%Y-%m-%d %H:%M:%S", from the module's `time` as bound now.
Ref time_stamp() {
  Ref time_module = global(Name::kTime);
  if (!time_module) {
    return {};
  }
  Ref now = call_method(time_module.get(), Name::kLocaltime);
  if (!now) {
    return {};
  }
  return call_method(time_module.get(), Name::kStrftime, text(Text::kStampFormat), now.get());
}

// The error rate wrong / count * 100 (division first) as a Python float.
// ZeroDivisionError on a count of 0.
Ref error_rate(long long count, long long wrong) {
  if (count == 0) {
    PyErr_SetString(PyExc_ZeroDivisionError, "division by zero");
    return {};
  }
  const double rate = static_cast<double>(wrong) / static_cast<double>(count) * 100.0;
  return Ref::steal(PyFloat_FromDouble(rate));
}

int write_footer(DrillLog& log, long long count, long long wrong) {
  Ref stamp = time_stamp();
  if (!stamp) {
    return -1;
  }
  Ref count_obj = Ref::steal(PyLong_FromLongLong(count));
  Ref rate_obj = count_obj ? error_rate(count, wrong) : Ref();
  Ref footer =
      rate_obj ? format(Text::kFooter, stamp.get(), count_obj.get(), rate_obj.get()) : Ref();
  return footer ? log.write(footer.get()) : -1;
}

int write_fallback_footer(DrillLog& log) {
  Ref stamp = time_stamp();
  Ref footer = stamp ? format(Text::kFallbackFooter, stamp.get()) : Ref();
  return footer ? log.write(footer.get()) : -1;
}

int print_summary(long long count, long long wrong) {
  Ref count_obj = Ref::steal(PyLong_FromLongLong(count));
  Ref rate_obj = count_obj ? error_rate(count, wrong) : Ref();
  Ref line = rate_obj ? format(Text::kSummary, count_obj.get(), rate_obj.get()) : Ref();
  return line ? say(line.get()) : -1;
}

}  // namespace

DrillLog::~DrillLog() {
  if (!file_) {
    return;
  }
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  if (close() < 0) {
    PyErr_Clear();
  }
  PyErr_Restore(type, value, traceback);
}

int DrillLog::open() {
  Ref args = Ref::steal(PyTuple_Pack(2, text(Text::kLogFileName), text(Text::kAppendMode)));
  Ref options = Ref::steal(PyDict_New());
  if (!args || !options ||
      PyDict_SetItem(options.get(), name(Name::kEncoding), text(Text::kUtf8)) < 0 ||
      // A reply the console could not decode must not make the log unwritable.
      PyDict_SetItem(options.get(), name(Name::kErrors), text(Text::kBackslashReplace)) < 0) {
    return -1;
  }
  Ref open_builtin = kept(Kept::kOpen);
  if (!open_builtin) {
    return -1;
  }
  file_ = Ref::steal(PyObject_Call(open_builtin.get(), args.get(), options.get()));
  return file_ ? 0 : -1;
}

int DrillLog::write(PyObject* piece) {
  if (!call_method(file_.get(), Name::kWrite, piece) || !call_method(file_.get(), Name::kFlush)) {
    return -1;
  }
  return 0;
}

int DrillLog::close() {
  Ref file = std::move(file_);
  return call_method(file.get(), Name::kClose) ? 0 : -1;
}

int BeginDrillLog(DrillLog& log, Text header, PyObject* mode_value) {
  if (log.open() < 0 || log.write(Text::kLogOpening) < 0) {
    return -1;
  }
  Ref stamp = time_stamp();
  if (!stamp) {
    return -1;
  }
  Ref filled =
      mode_value == nullptr ? format(header, stamp.get()) : format(header, stamp.get(), mode_value);
  return filled ? log.write(filled.get()) : -1;
}

int AppendWrongAnswer(DrillLog& log, PyObject* question, PyObject* reply, PyObject* key) {
  Ref lead = Ref::steal(PyUnicode_Concat(text(Text::kEntryLead), question));
  if (!lead || log.write(lead.get()) < 0) {
    return -1;
  }
  Ref answers = format(Text::kEntryReply, reply, key);
  return answers ? log.write(answers.get()) : -1;
}

// The two guarded steps of a drill's end: any failure of the first choice is
// swallowed and the shorter fixed text is used instead.
int EndDrillLog(DrillLog& log, long long count, long long wrong) {
  if (write_footer(log, count, wrong) < 0) {
    PyErr_Clear();
    if (write_fallback_footer(log) < 0) {
      return -1;
    }
  }
  if (log.write(Text::kLogClosing) < 0) {
    return -1;
  }
  return log.close();
}

int PrintDrillSummary(long long count, long long wrong) {
  if (print_summary(count, wrong) == 0) {
    return 0;
  }
  PyErr_Clear();
  return say(Text::kSummaryFallback);
}

PyObject* finish_drill(DrillLog& log, long long count, long long wrong) {
  if (EndDrillLog(log, count, wrong) < 0 || PrintDrillSummary(count, wrong) < 0) {
    return nullptr;
  }
  return return_zero();
}

}  // namespace drillwick
