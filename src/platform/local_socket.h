#pragma once
// Unix-domain stream sockets between copies of the editor, on plain system calls: the editor's
// start-up then loads no networking library.
#include <string>

namespace platform {

// Listens at path (an absolute socket path, at most 107 bytes), replacing whatever is there, with
// only the owner allowed to connect. The descriptor is non-blocking; -1 on failure.
int listenLocal(const std::string& path);

// The next pending connection of a listening descriptor, non-blocking; -1 when none is waiting.
int acceptLocal(int listening);

// Connects to path, sends bytes and closes, waiting at most timeoutMs for each step. False when
// nothing listens there or a step fails.
bool sendLocal(const std::string& path, const std::string& bytes, int timeoutMs);

}  // namespace platform
