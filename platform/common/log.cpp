// log.cpp -- the kit's log, AppLog.txt in the working directory
#include <stdarg.h>
#include <stdio.h>

#include "kit_internal.h"

namespace kit {

static FILE* LogFile;
static bool LogToStderr;
static bool LogOpenFailed;

void SetLogToStderr(bool on) { LogToStderr = on; }

void LogOpen() {
  LogClose();
  LogFile = fopen("AppLog.txt", "w");
  LogOpenFailed = LogFile == nullptr;
  // An unwritable working directory loses the log and nothing else.
  if (LogOpenFailed) fprintf(stderr, "quorrel: cannot write AppLog.txt here; the log goes to stderr only\n");
}

void LogClose() {
  if (LogFile) fclose(LogFile);
  LogFile = nullptr;
  LogOpenFailed = false;
}

void Log(const char* fmt, ...) {
  char line[1024];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  if (LogFile) {
    fprintf(LogFile, "%s\n", line);
    fflush(LogFile);
  }
  if (LogToStderr || LogOpenFailed) fprintf(stderr, "quorrel: %s\n", line);
}

}  // namespace kit
