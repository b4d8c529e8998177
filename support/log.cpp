#include "support/log.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <atomic>
#include <mutex>

#include "support/port.h"
#include "support/result.h"

namespace {

// The process-wide log file name; empty means logging is off. Threads log
// at the same time, so the name is read and written, and every line
// written, under logMutex: lines never interleave.
std::mutex logMutex;
char logFileName[KODA_FILE_NAME_BUFFER];

bool LoggingOn() {
    return logFileName[0] != '\0';
}

struct tm LocalNow() {
    struct tm local {};
    PortLocalTime(&local);
    return local;
}

void SetFileName(const char* fileName) {
    size_t length = strnlen(fileName, KODA_MAX_FILE_NAME);
    memcpy(logFileName, fileName, length);
    logFileName[length] = '\0';
}

// Appends one line; logMutex is held.
void WriteLine(const struct tm& now, const char* format, va_list args) {
    if (!LoggingOn()) return;

    // The file is opened for every line, so nothing stays open between lines
    // and another program may move or delete the log at any time.
    // Binary, so that every host writes the same bytes.
    FILE* file = PortOpenStream(logFileName, "ab");
    if (file == nullptr) return;

    fprintf(file, "%02d:%02d:%02d ", now.tm_hour, now.tm_min, now.tm_sec);
    vfprintf(file, format, args);
    fputs("\n", file);
    fclose(file);
}

// WriteLine with arguments; logMutex is held.
void WriteLocked(const struct tm& now, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine(now, format, args);
    va_end(args);
}

// What each thread wrote last, kept with logging on or off: every thread has
// its own, so no lock is taken and no thread sees another's failure.
thread_local char lastError[LOG_MESSAGE_BUFFER];
thread_local LogSink threadSink = nullptr;
thread_local void* threadSinkContext = nullptr;

// The interface's own lines name its function: they sum up a failure whose
// cause, when there is one, was written before them.
constexpr char kSummaryPrefix[] = "KODA_";

bool IsSummary(const char* message) {
    return strncmp(message, kSummaryPrefix, sizeof kSummaryPrefix - 1) == 0;
}

// Keeps the message for the calling thread and hands it to its sink.
void Record(const char* format, va_list args) {
    char message[LOG_MESSAGE_BUFFER];
    message[0] = '\0';
    vsnprintf(message, sizeof message, format, args);
    message[sizeof message - 1] = '\0';  // a C library may leave a cut text unended
    if (!IsSummary(message)) PortStrCopy(lastError, LOG_MESSAGE_BUFFER, message);
    if (threadSink != nullptr) threadSink(message, threadSinkContext);
}

}  // namespace

static std::atomic<uint32_t> logWrites{0};  // LogWrite calls so far

uint32_t LogWriteCount(void) {
    return logWrites.load(std::memory_order_relaxed);
}

int32_t LogLastError(char* buffer, int32_t size) {
    if (buffer != nullptr && size > 0) PortStrCopy(buffer, size, lastError);
    return static_cast<int32_t>(strlen(lastError));
}

void LogClearLastError(void) {
    lastError[0] = '\0';
}

void LogSetSink(LogSink sink, void* context) {
    threadSink = sink;
    threadSinkContext = context;
}

void LogWrite(const char* format, ...) {
    logWrites.fetch_add(1, std::memory_order_relaxed);
    va_list recorded;
    va_start(recorded, format);
    Record(format, recorded);
    va_end(recorded);

    struct tm now = LocalNow();
    std::lock_guard<std::mutex> guard(logMutex);
    va_list args;
    va_start(args, format);
    WriteLine(now, format, args);
    va_end(args);
}

extern "C" void LogSetFile(const char* fileName) {
    struct tm now = LocalNow();
    int year = now.tm_year + 1900;
    int month = now.tm_mon + 1;
    int day = now.tm_mday;

    std::lock_guard<std::mutex> guard(logMutex);
    if (fileName == nullptr) {
        WriteLocked(now, "%04d/%02d/%02d Logging stopped", year, month, day);
        logFileName[0] = '\0';
        return;
    }
    // A name that does not fit would send the log to some other file: keep
    // logging as it was instead.
    if (strnlen(fileName, KODA_FILE_NAME_BUFFER) > KODA_MAX_FILE_NAME) return;

    SetFileName(fileName);
    WriteLocked(now, "%04d/%02d/%02d Logging started CC19212003", year, month, day);
}
