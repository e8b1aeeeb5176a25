// Windows: a window program gets no console of its own. Started from a console
// (cmd, PowerShell), it borrows that one; its output may also already go to a file
// or a pipe, which is kept.
#include "app/console.h"

#include <windows.h>

#include <cstdio>

namespace app {
namespace {

void reopen_if_unset(DWORD which, FILE* stream, const char* device) {
  HANDLE h = GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) std::freopen(device, "w", stream);
}

}  // namespace

void use_starting_console() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  SetConsoleOutputCP(CP_UTF8);
  reopen_if_unset(STD_OUTPUT_HANDLE, stdout, "CONOUT$");
  reopen_if_unset(STD_ERROR_HANDLE, stderr, "CONOUT$");
}

}  // namespace app
