// The DLL's entry point. Loading and unloading the library create and
// release nothing: the session table comes with the first session opened.
// The entry point only records the module handle.
#include <windows.h>

namespace {

HINSTANCE orthModule = nullptr;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    (void)reason;
    (void)reserved;
    orthModule = module;
    return TRUE;
}
