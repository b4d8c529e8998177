// The diagnostic log: one line per event, appended to a named file while a
// log file name is set. Off at load; logging never changes a result.
#ifndef ORTH_SUPPORT_LOG_H
#define ORTH_SUPPORT_LOG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Sets (or, with null or an empty text, clears) the log file name and writes
// the start and stop lines. A name longer than 515 bytes leaves logging as
// it was and writes nothing.
void LogSetFile(const char* fileName);

// How many times LogWrite has been called in this process, logging on or
// off (it wraps around): a caller can tell whether an operation logged.
uint32_t LogWriteCount(void);

// Appends "HH:MM:SS " and the formatted message as one line, if logging is on.
void LogWrite(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#ifdef __cplusplus
}
#endif

#endif
