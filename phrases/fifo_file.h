// A FIFO named as a data file or the chat's log: its other end is waited for with a line that says
// so, and the chat waits before the terminal is touched, rather than in raw mode on a blank screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "phrases/file_bytes.h"
#include "text/charset.h"

namespace velmora {

// Called with a line for standard error before a wait for a FIFO's other end, such as
// "chat.fifo: waiting for a program to read this FIFO (Ctrl-C quits)".
using FifoWaitNotice = std::function<void(const std::string& line)>;

bool is_fifo(const std::string& path);

// The line for a wait on the FIFO at path until a program does `what` ("read", "write") with it.
std::string fifo_wait_line(const std::string& path, const Charset& charset, const char* what);

// Reads the FIFO at path to its end, all of it before the program goes on: telling the user first
// when nothing is written yet. nullopt with reason ("cannot read: ...") when it cannot.
std::optional<ByteBlock> read_fifo(const std::string& path, const Charset& charset,
                                   const FifoWaitNotice& notice, std::string& reason);

}  // namespace velmora
