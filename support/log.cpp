// Placeholder: replaced by the module implementation.
#include "support/log.h"

extern "C" void LogSetFile(const char* /*fileName*/) {}
extern "C" void LogWrite(const char* /*format*/, ...) {}
