#include "phrases/fifo_file.h"

#include <sys/stat.h>

#include "text/quote.h"

namespace velmora {
bool is_fifo(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

std::string fifo_wait_line(const std::string& path, const Charset& charset, const char* what) {
  return quote_name_utf8(path, charset) + ": waiting for a program to " + what + " this FIFO (Ctrl-C quits)";
}

}  // namespace velmora
