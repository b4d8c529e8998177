// Placeholder: replaced by the module implementation.
#include "support/port.h"
#include "engine/koda.h"

extern "C" PortFile* PortOpen(const char* /*fileName*/, int16_t /*mode*/) { return nullptr; }
extern "C" int16_t PortClose(PortFile* /*fid*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t PortRead(PortFile* /*fid*/, void* /*buffer*/, int32_t /*count*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t PortWrite(PortFile* /*fid*/, const void* /*buffer*/, int32_t /*count*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortSeek(PortFile* /*fid*/, int32_t /*offset*/, int16_t /*origin*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t PortTell(PortFile* /*fid*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortGetc(PortFile* /*fid*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortPutc(PortFile* /*fid*/, int16_t /*character*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortReadLine(PortFile* /*fid*/, char* /*buffer*/, int16_t /*size*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortWriteLine(PortFile* /*fid*/, const char* /*text*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortFlush(PortFile* /*fid*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int32_t PortStrLen(const char* /*text*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void PortStrCopy(char* /*destination*/, int32_t /*size*/, const char* /*source*/) {}
extern "C" void PortStrNCopy(char* /*destination*/, int32_t /*size*/, const char* /*source*/, int32_t /*n*/) {}
extern "C" void PortStrCat(char* /*destination*/, int32_t /*size*/, const char* /*source*/) {}
extern "C" void PortStrAppendChar(char* /*text*/, int32_t /*size*/, int16_t /*character*/) {}
extern "C" char* PortStrDup(const char* /*text*/) { return nullptr; }
extern "C" char* PortStrChr(const char* /*text*/, int16_t /*character*/) { return nullptr; }
extern "C" char* PortStrRChr(const char* /*text*/, int16_t /*character*/) { return nullptr; }
extern "C" int16_t PortStrCmp(const char* /*a*/, const char* /*b*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortStrICmp(const char* /*a*/, const char* /*b*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void PortItoa(int32_t /*value*/, char* /*buffer*/, int32_t /*size*/) {}
extern "C" int32_t PortAtoi(const char* /*text*/) { return KODA_ERR_UNSUPPORTED; }
