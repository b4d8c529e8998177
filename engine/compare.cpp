// Placeholder: replaced by the module implementation.
#include "engine/compare.h"
#include "engine/koda.h"

extern "C" int16_t TypographicComparator(const char* /*word*/, const char* /*candidate*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t PhoneticComparator(const char* /*word*/, const char* /*candidate*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t WildcardComparator(const char* /*pattern*/, const char* /*candidate*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" int16_t WildcardComparatorNoCase(const char* /*pattern*/, const char* /*candidate*/) { return KODA_ERR_UNSUPPORTED; }
extern "C" void PhoneticCode(const char* /*word*/, char* /*code*/) {}
