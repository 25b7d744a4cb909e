// The velmora-check program: its command line, its reports and its exit status.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/charset.h"
#include "text/random.h"

namespace velmora {

inline constexpr const char* kCheckUsageLine =
    "usage: velmora-check [-s N] [--seed=N] [--dot] [--answer=TEXT]... FILE...";

inline constexpr int kCheckClean = 0;
inline constexpr int kCheckWarnings = 1;
inline constexpr int kCheckFailed = 2;  // a file unreadable or refused, or a usage error

// Checks each file named in args (the arguments after the program name): warnings on out, then with
// -s N the samples drawn from random, or with --answer=TEXT only what answers each TEXT; refusals and
// usage errors on err. Text is in charset, file names as their bytes; --dot's graph is UTF-8 always. Returns
// the exit status.
int check_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Random& random,
               const Charset& charset);

}  // namespace velmora
