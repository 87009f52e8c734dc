/*
 * Runs an xprop script on the Unix side and turns its text report into taskbar entries. The parser
 * gathers the properties of each listed window in a Window, then leaves out those marked to skip
 * the taskbar and widens the names of the rest. The closing line is checked before parsing, so
 * that a report cut short raises an error instead of passing for a shorter list.
 */
#include "taskbar.h"

#include <sstream>
#include <stdexcept>
#include <string_view>

#include "runtime/text_encoding.h"
#include "text_encoding.h"
#include "unix_shell.h"

namespace driver {

namespace {

// One "window <id>" line per managed window, followed by the properties xprop prints for it
// ("NAME = value" lines, or "NAME:  not found."); the last line tells the report is complete.
constexpr char report_script[] = R"(export LC_ALL=C.UTF-8
list=$(xprop -root -notype _NET_CLIENT_LIST) || exit
case $list in *"#"*) list=${list#*#} ;; *) list= ;; esac
for window in $(echo "$list" | tr ',' ' '); do
  echo "window $window"
  xprop -id "$window" -notype _NET_WM_STATE _NET_WM_NAME WM_NAME WM_CLASS
done
echo "report complete")";

// The newline comes from echo; the script's text itself ends without one.
constexpr std::string_view report_end = "report complete\n";

// The quoted strings of an xprop value, with xprop's backslash escapes undone.
std::vector<std::string> quoted_strings(const std::string& value) {
  std::vector<std::string> strings;
  bool inside = false;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // An opening quote starts a new string, so "" gives an empty string rather than none. Text
    // between strings is dropped: "xterm", "XTerm" gives xterm and XTerm.
    if (c == '"') {
      inside = !inside;
      if (inside) strings.emplace_back();
    } else if (inside) {
      // A backslash takes the next character as it is, so an escaped quote is added here and never
      // reaches the test that would end the string.
      strings.back() += (c == '\\' && i + 1 < value.size()) ? value[++i] : c;
    }
  }
  return strings;
}

struct Window {
  bool skip_taskbar = false;
  std::string net_name;
  std::string name;
  std::vector<std::string> wm_class;

  void read(const std::string& property, const std::string& value) {
    if (property == "_NET_WM_STATE") {
      // The value is a list of state names, so the mark may stand anywhere in it.
      skip_taskbar = value.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
    } else if (property == "_NET_WM_NAME" || property == "WM_NAME") {
      const auto strings = quoted_strings(value);
      (property == "WM_NAME" ? name : net_name) = strings.empty() ? "" : strings.front();
    } else if (property == "WM_CLASS") {
      wm_class = quoted_strings(value);
    }
  }

  TaskbarEntry entry() const {
    // A part that WM_CLASS lacks becomes empty text.
    return {WidenUtf8(net_name.empty() ? name : net_name),
            WidenUtf8(!wm_class.empty() ? wm_class[0] : ""),
            WidenUtf8(wm_class.size() > 1 ? wm_class[1] : "")};
  }
};

}  // namespace

std::vector<TaskbarEntry> parse_taskbar_report(const std::string& report) {
  std::vector<Window> windows;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match only at the start of the line. The property
    // lines that follow belong to the window added here.
    if (line.rfind("window ", 0) == 0) {
      windows.emplace_back();
      continue;
    }
    const auto separator = line.find(" = ");
    // A property reported as "not found." has no separator and keeps its default; the closing line
    // is passed over in the same way.
    if (windows.empty() || separator == std::string::npos) continue;
    // The 3 is the length of the separator. The first one in the line counts, so WM_NAME = "a = b"
    // splits into WM_NAME and "a = b", and the title stays whole.
    windows.back().read(line.substr(0, separator), line.substr(separator + 3));
  }
  std::vector<TaskbarEntry> entries;
  for (const auto& window : windows) {
    if (!window.skip_taskbar) entries.push_back(window.entry());
  }
  return entries;
}

std::vector<TaskbarEntry> taskbar_entries(const Wine& wine) {
  const std::string report = run_unix_shell(wine, report_script, std::chrono::seconds(10));
  if (!report.ends_with(report_end)) throw std::runtime_error("xprop failed: " + report);
  return parse_taskbar_report(report);
}

}  // namespace driver
