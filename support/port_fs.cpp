// Placeholder: replaced by the module implementation.
#include "support/port.h"
#include "engine/koda.h"

extern "C" int32_t PortFileTime(const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void PortGetFileStamp(const char* /*fileName*/, PortFileStamp* /*stamp*/) {}
extern "C" int16_t PortSameFileStamp(const PortFileStamp* /*a*/, const PortFileStamp* /*b*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortIsDirectory(const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PortLockFile(const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void PortUnlockFile(int16_t /*token*/) {}
extern "C" void PortMakeBackupName(const char* /*source*/, char* /*destination*/) {}
extern "C" PortFile* PortOpenReplacement(const char* /*target*/, char* /*tempName*/, int32_t /*tempNameSize*/) { return nullptr; }
extern "C" int16_t PortFinishReplacement(PortFile* /*fid*/, const char* /*tempName*/, const char* /*target*/, int16_t /*commit*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" PortFile* PortCreateExclusive(const char* /*fileName*/, int16_t* /*existed*/) { return nullptr; }
extern "C" int16_t PortRemove(const char* /*fileName*/) { return KODA_ERR_UNSUPPORTED; }
