// The diagnostic log: one line per event, appended to a named file while a
// log file name is set. Off at load; logging never changes a result.
#ifndef ORTH_SUPPORT_LOG_H
#define ORTH_SUPPORT_LOG_H

#include <stdint.h>

// Sets (or, with null or an empty text, clears) the log file name and writes
// the start and stop lines. A name longer than 515 bytes leaves logging as
// it was and writes nothing. An engine entry point: C linkage.
extern "C" void LogSetFile(const char* fileName);

// How many times LogWrite has been called in this process, logging on or
// off (it wraps around): a caller can tell whether an operation logged.
uint32_t LogWriteCount(void);

// Appends "HH:MM:SS " and the formatted message as one line, if logging is
// on. Whether it is or not, the message is also kept for the calling thread
// (LogLastError) and handed to the thread's message sink (LogSetSink).
void LogWrite(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Room for any message the engine writes: two file names and a word with
// the words around them. A longer message is kept cut to fit; the log file
// still gets all of it.
#define LOG_MESSAGE_BUFFER 2048

// The calling thread's last failure message, as LogWrite formatted it
// (without the time of day): its last message other than the interface's
// own summary lines, which begin with "KODA_" and restate the result the
// caller is given. The empty text before the first one and after
// LogClearLastError. Copies at most size - 1 bytes and a NUL into the
// buffer (none when it is null or size is below 1); returns the text's
// length.
int32_t LogLastError(char* buffer, int32_t size);
void LogClearLastError(void);

// Receives, on the thread that wrote it, every message as LogLastError words
// it. It must neither throw nor call into the engine, whose lock may be held.
typedef void (*LogSink)(const char* message, void* context);
// Hands every message the calling thread writes from now on to sink, with
// context; a null sink stops that.
void LogSetSink(LogSink sink, void* context);

#endif
