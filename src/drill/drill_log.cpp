#include "drill/drill_log.h"

namespace drillwick {
namespace {

// The local time stamp "%Y-%m-%d %H:%M:%S", from the module's `time` as bound now.
Ref time_stamp() {
  Ref time_module = global(Text::kAttrTime);
  if (!time_module) {
    return {};
  }
  Ref now = call_method(time_module.get(), Text::kLocaltime, {});
  if (!now) {
    return {};
  }
  return call_method(time_module.get(), Text::kStrftime, {text(Text::kStampFormat), now.get()});
}

// The count as a Python int and the error rate wrong / count * 100 (division
// first) as a Python float. Fails with ZeroDivisionError on a count of 0.
bool count_and_rate(long long count, long long wrong, Ref& count_obj, Ref& rate_obj) {
  count_obj = Ref::steal(PyLong_FromLongLong(count));
  if (!count_obj) {
    return false;
  }
  if (count == 0) {
    PyErr_SetString(PyExc_ZeroDivisionError, "division by zero");
    return false;
  }
  double rate = static_cast<double>(wrong) / static_cast<double>(count) * 100.0;
  rate_obj = Ref::steal(PyFloat_FromDouble(rate));
  return static_cast<bool>(rate_obj);
}

bool write_footer(DrillLog& log, long long count, long long wrong) {
  Ref stamp = time_stamp();
  if (!stamp) {
    return false;
  }
  Ref count_obj;
  Ref rate_obj;
  if (!count_and_rate(count, wrong, count_obj, rate_obj)) {
    return false;
  }
  Ref footer = format(Text::kFooter, {stamp.get(), count_obj.get(), rate_obj.get()});
  return footer && log.write(footer.get());
}

bool write_fallback_footer(DrillLog& log) {
  Ref stamp = time_stamp();
  if (!stamp) {
    return false;
  }
  Ref footer = format(Text::kFallbackFooter, {stamp.get()});
  return footer && log.write(footer.get());
}

bool print_summary(long long count, long long wrong) {
  Ref count_obj;
  Ref rate_obj;
  if (!count_and_rate(count, wrong, count_obj, rate_obj)) {
    return false;
  }
  Ref line = format(Text::kSummary, {count_obj.get(), rate_obj.get()});
  return line && say(line.get());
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
  if (!close()) {
    PyErr_Clear();
  }
  PyErr_Restore(type, value, traceback);
}

bool DrillLog::open() {
  Ref args = Ref::steal(PyTuple_Pack(2, text(Text::kLogFileName), text(Text::kAppendMode)));
  Ref options = Ref::steal(PyDict_New());
  if (!args || !options ||
      PyDict_SetItem(options.get(), text(Text::kEncoding), text(Text::kUtf8)) < 0 ||
      // A reply the console could not decode must not make the log unwritable.
      PyDict_SetItem(options.get(), text(Text::kErrors), text(Text::kBackslashReplace)) < 0) {
    return false;
  }
  file_ = Ref::steal(PyObject_Call(process().open.get(), args.get(), options.get()));
  return static_cast<bool>(file_);
}

bool DrillLog::write(PyObject* piece) {
  return call_method(file_.get(), Text::kWrite, {piece}) &&
         call_method(file_.get(), Text::kFlush, {});
}

bool DrillLog::close() {
  Ref file = std::move(file_);
  return static_cast<bool>(call_method(file.get(), Text::kClose, {}));
}

bool BeginDrillLog(DrillLog& log, Text header, PyObject* mode_value) {
  if (!log.open() || !log.write(Text::kLogOpening)) {
    return false;
  }
  Ref stamp = time_stamp();
  if (!stamp) {
    return false;
  }
  Ref filled = mode_value == nullptr ? format(header, {stamp.get()})
                                     : format(header, {stamp.get(), mode_value});
  return filled && log.write(filled.get());
}

bool AppendWrongAnswer(DrillLog& log, PyObject* question, PyObject* reply, PyObject* key) {
  Ref lead = Ref::steal(PyUnicode_Concat(text(Text::kEntryLead), question));
  if (!lead || !log.write(lead.get())) {
    return false;
  }
  Ref answers = format(Text::kEntryReply, {reply, key});
  return answers && log.write(answers.get());
}

bool EndDrillLog(DrillLog& log, long long count, long long wrong) {
  if (!write_footer(log, count, wrong)) {
    PyErr_Clear();
    if (!write_fallback_footer(log)) {
      return false;
    }
  }
  return log.write(Text::kLogClosing) && log.close();
}

bool PrintDrillSummary(long long count, long long wrong) {
  if (print_summary(count, wrong)) {
    return true;
  }
  PyErr_Clear();
  return say(Text::kSummaryFallback);
}

PyObject* finish_drill(DrillLog& log, long long count, long long wrong) {
  if (!EndDrillLog(log, count, wrong) || !PrintDrillSummary(count, wrong)) {
    return nullptr;
  }
  return return_zero();
}

}  // namespace drillwick
