// The real programs against hostile input and a terminal that stops reading, each run on a
// pseudo-terminal of its own: exit status, what standard error says, peak memory, and the terminal
// mode afterwards. One row of the table per case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/terminal_io.h"
#include "text/scratch_dir_test_support.h"

namespace {

// Under AddressSanitizer every process carries shadow memory and a quarantine of freed blocks: the
// memory bounds of the rows hold for the program's own use on top of that.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerMemoryMb = 64;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kSanitizerMemoryMb = 64;
#else
constexpr long kSanitizerMemoryMb = 0;
#endif
#else
constexpr long kSanitizerMemoryMb = 0;
#endif

using Clock = std::chrono::steady_clock;

constexpr const char* kVelmora = VELMORA_PROGRAM;
constexpr const char* kVelmoraCheck = VELMORA_CHECK_PROGRAM;
constexpr const char* kDataFile = VELMORA_DATA_FILE;
// An argument "{data}" becomes the shipped data file, "{data-pipe}" a pipe that carries it.
constexpr const char* kDataArg = "{data}";
constexpr const char* kDataPipeArg = "{data-pipe}";
constexpr int kDataPipeFd = 3;
constexpr double kRowTimeoutSeconds = 30;
// A memory bound for finish() that no run reaches: runs whose memory is not what they test.
constexpr long kAnyMemory = 1 << 20;
constexpr const char* kLatin1 = "fi_FI.ISO-8859-1";

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

enum class Stdin { kTerminal, kDevZero, kTwoMebibyteLine };
enum class Stdout { kTerminal, kDevFull, kClosed, kReaderGone };

struct Row {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  Stdin in = Stdin::kTerminal;
  Stdout out = Stdout::kTerminal;
  bool type_quit = false;  // the chat starts: "q" and Enter are typed on its terminal
  int want_status = 0;
  const char* want_stderr = "";  // a regular expression for all of standard error
  long max_memory_mb = 64;
  const char* lc_ctype = nullptr;  // the locale of the character set, when not LANG's C.UTF-8
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

struct Pty {
  int master = -1;
  int slave = -1;  // kept open here too, so the terminal's mode can be read after the program ends
  std::string slave_name;
  termios start{};

  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::abort();
    slave_name = ptsname(master);
    slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ioctl(master, TIOCSWINSZ, &size);
    tcgetattr(slave, &start);
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // Fills what the terminal holds for its reader until it takes no more, as a reader that stopped.
  void stall_output() const {
    const int flags = fcntl(slave, F_GETFL);
    fcntl(slave, F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    // The kernel moves what waits to the reader's side a moment later, which makes room again, and
    // a small write can fit where a large one does not: full is when a while later not one more
    // byte fits.
    for (int quiet_rounds = 0; quiet_rounds < 3;) {
      bool took = false;
      for (std::size_t size : {std::size_t{4096}, std::size_t{64}, std::size_t{1}})
        while (write(slave, block.data(), size) > 0) took = true;
      quiet_rounds = took ? 0 : quiet_rounds + 1;
      poll(nullptr, 0, 30);
    }
    fcntl(slave, F_SETFL, flags);
  }

  // Empty when the terminal is in the mode it started in, else what differs.
  std::string mode_changes() const {
    termios now{};
    tcgetattr(slave, &now);
    std::string changes;
    if (now.c_iflag != start.c_iflag) changes += " iflag";
    if (now.c_oflag != start.c_oflag) changes += " oflag";
    if (now.c_cflag != start.c_cflag) changes += " cflag";
    if (now.c_lflag != start.c_lflag) changes += " lflag";
    return changes;
  }
};

struct Child {
  pid_t pid = -1;
  int stderr_read = -1;
};

std::string two_mebibyte_line_file() {
  const std::string path = velmora::test::scratch_path("two_mebibyte_line");
  std::ofstream(path, std::ios::binary) << std::string(std::size_t{2} << 20, 'x') << '\n';
  return path;
}

// Writes the shipped data file to fd; false when it does not take all of it.
bool write_data_file(int fd) {
  std::ifstream file(kDataFile, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  const std::string text = bytes.str();
  return velmora::write_until(fd, text.data(), text.size(), velmora::kNoDeadline);
}

// Writes the shipped data file into a pipe from a process of its own; the read end is returned.
int data_pipe() {
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  if (fork() == 0) {
    close(ends[0]);
    _exit(write_data_file(ends[1]) ? 0 : 1);
  }
  close(ends[1]);
  return ends[0];
}

// Starts the program with the pseudo-terminal as its controlling terminal.
Child spawn(const Pty& pty, const char* program, std::vector<std::string> args, Stdin in, Stdout out,
            const char* lc_ctype = nullptr) {
  const std::string line_file = in == Stdin::kTwoMebibyteLine ? two_mebibyte_line_file() : "";
  int pipe_fd = -1;
  for (std::string& arg : args) {
    const std::size_t at = arg.find(kDataPipeArg);
    if (at != std::string::npos) {
      pipe_fd = data_pipe();
      arg.replace(at, std::string(kDataPipeArg).size(), "/dev/fd/" + std::to_string(kDataPipeFd));
    }
    const std::size_t data_at = arg.find(kDataArg);
    if (data_at != std::string::npos) arg.replace(data_at, std::string(kDataArg).size(), kDataFile);
  }
  int err[2];
  if (pipe(err) != 0) std::abort();
  Child child;
  child.stderr_read = err[0];
  child.pid = fork();
  if (child.pid != 0) {
    close(err[1]);
    if (pipe_fd >= 0) close(pipe_fd);
    fcntl(child.stderr_read, F_SETFL, O_NONBLOCK);
    return child;
  }
  setsid();
  const int tty = open(pty.slave_name.c_str(), O_RDWR);  // the first terminal opened is the controlling one
  dup2(tty, STDIN_FILENO);
  dup2(tty, STDOUT_FILENO);
  dup2(err[1], STDERR_FILENO);
  if (in == Stdin::kDevZero) dup2(open("/dev/zero", O_RDONLY), STDIN_FILENO);
  if (in == Stdin::kTwoMebibyteLine) dup2(open(line_file.c_str(), O_RDONLY), STDIN_FILENO);
  if (out == Stdout::kDevFull) dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
  if (out == Stdout::kClosed) close(STDOUT_FILENO);
  if (out == Stdout::kReaderGone) {  // a pipe whose reader has gone, as "| head" once head has its lines
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    close(ends[0]);
    dup2(ends[1], STDOUT_FILENO);
  }
  if (pipe_fd >= 0) dup2(pipe_fd, kDataPipeFd);
  for (int fd = kDataPipeFd + (pipe_fd >= 0 ? 1 : 0); fd < 64; ++fd) close(fd);
  signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever the test ignores
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  if (lc_ctype != nullptr) setenv("LC_CTYPE", lc_ctype, 1);
  unsetenv("NO_COLOR");
  std::vector<char*> argv{const_cast<char*>(program)};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(program, argv.data());
  std::perror("execv");
  _exit(127);
}

long resident_mb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
  return 0;
}

void read_into(int fd, std::string* kept) {
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    if (kept != nullptr) kept->append(buffer, static_cast<std::size_t>(n));
}

struct Outcome {
  bool ended = false;  // by itself, before the time and memory limits
  int status = -1;     // as a shell shows it: 128 + the signal for a program a signal ended
  std::string stderr_text;
  long peak_memory_mb = 0;
  double seconds = 0;
};

int shell_status(int wait_status) {
  return WIFSIGNALED(wait_status) ? 128 + WTERMSIG(wait_status) : WEXITSTATUS(wait_status);
}

// Waits for the program to end while reading its terminal (unless `read_terminal` is false),
// typing the quit line once it draws, and killing it past the time or memory limit.
Outcome finish(const Pty& pty, const Child& child, bool read_terminal, bool type_quit, long max_memory_mb,
               double timeout_seconds) {
  Outcome outcome;
  const Clock::time_point start = Clock::now();
  bool typed = false;
  for (;;) {
    pollfd fds[2] = {{child.stderr_read, POLLIN, 0}, {pty.master, POLLIN, 0}};
    poll(fds, read_terminal ? 2 : 1, 10);
    read_into(child.stderr_read, &outcome.stderr_text);
    if (read_terminal) {
      std::string drawn;
      read_into(pty.master, &drawn);
      if (type_quit && !typed && !drawn.empty()) typed = write(pty.master, "q\r", 2) == 2;
    }
    int wait_status = 0;
    rusage usage{};
    if (wait4(child.pid, &wait_status, WNOHANG, &usage) == child.pid) {
      outcome.seconds = seconds_since(start);
      outcome.ended = true;
      outcome.status = shell_status(wait_status);
      outcome.peak_memory_mb = std::max(outcome.peak_memory_mb, usage.ru_maxrss / 1024);
      break;
    }
    outcome.peak_memory_mb = std::max(outcome.peak_memory_mb, resident_mb(child.pid));
    if (outcome.peak_memory_mb > max_memory_mb || seconds_since(start) > timeout_seconds) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, nullptr, 0);
      break;
    }
  }
  read_into(child.stderr_read, &outcome.stderr_text);
  close(child.stderr_read);
  // A data pipe's writer, done by now.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  return outcome;
}

class HostileInput : public testing::TestWithParam<Row> {};

TEST_P(HostileInput, EndsAsItShould) {
  const Row& row = GetParam();
  if (row.lc_ctype != nullptr) {
    // The build makes the locale in a folder of its own, which ctest names in LOCPATH. Looked for as
    // a file: the C library's own look-up with LOCPATH set leaks what the leak checker reports.
    const char* folder = std::getenv("LOCPATH");
    const std::string ctype = std::string(folder != nullptr ? folder : "") + "/" + row.lc_ctype + "/LC_CTYPE";
    if (folder == nullptr || access(ctype.c_str(), R_OK) != 0)
      FAIL() << "the locale " << row.lc_ctype
             << " is not in LOCPATH: run the test through ctest, which gives it the build's locale folder "
                "(made from the package locales)";
  }
  const Pty pty;
  const Child child = spawn(pty, row.program, row.args, row.in, row.out, row.lc_ctype);
  const long max_memory_mb = row.max_memory_mb + kSanitizerMemoryMb;
  const Outcome outcome = finish(pty, child, true, row.type_quit, max_memory_mb, kRowTimeoutSeconds);
  ASSERT_TRUE(outcome.ended) << "killed after " << outcome.seconds << " s at " << outcome.peak_memory_mb
                             << " MB";
  EXPECT_EQ(outcome.status, row.want_status);
  EXPECT_TRUE(std::regex_match(outcome.stderr_text, std::regex(row.want_stderr)))
      << "standard error: " << outcome.stderr_text;
  EXPECT_LE(outcome.peak_memory_mb, max_memory_mb);
  EXPECT_EQ(pty.mode_changes(), "");
}

const Row kRows[] = {
    {"stdin_dev_zero", kVelmora, {"-f{data}"}, Stdin::kDevZero, Stdout::kTerminal, true, 0, ""},
    {"stdin_two_mebibyte_line",
     kVelmora,
     {"-f{data}"},
     Stdin::kTwoMebibyteLine,
     Stdout::kTerminal,
     true,
     0,
     ""},
    // A pipe is read before the terminal is touched, with a word if its writer has not written yet.
    {"data_file_from_a_pipe",
     kVelmora,
     {"-nTesti", "-aTK", "-f{data-pipe}"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     true,
     0,
     "(velmora: /dev/fd/3: waiting for a program to write this FIFO \\(Ctrl-C quits\\)\n)?"},
    {"check_data_file_from_a_pipe",
     kVelmoraCheck,
     {"{data-pipe}"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     0,
     "(velmora-check: /dev/fd/3: waiting for a program to write this FIFO \\(Ctrl-C quits\\)\n)?"},
    // An endless stream as the data file is refused at its first line, not read to the size limit.
    {"data_file_dev_zero",
     kVelmora,
     {"-nTesti", "-aTK", "-f/dev/zero"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     1,
     "velmora: /dev/zero:1: the count line holds a NUL byte\n",
     16},
    {"check_data_file_dev_zero",
     kVelmoraCheck,
     {"/dev/zero"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     2,
     "(velmora-check: )?/dev/zero:1: (error: )?the count line holds a NUL byte\n",
     16},
    {"check_stdout_dev_full",
     kVelmoraCheck,
     {"-s", "2", "{data}"},
     Stdin::kTerminal,
     Stdout::kDevFull,
     false,
     2,
     "velmora-check: write error: No space left on device\n"},
    // The loading lines fail first; the report at the end gives that write's reason.
    {"stdout_dev_full",
     kVelmora,
     {"-nTesti", "-aTK", "-f{data}"},
     Stdin::kTerminal,
     Stdout::kDevFull,
     true,
     1,
     "velmora: write error: No space left on device\n"},
    // A reader that closes early is a write error, not an end by SIGPIPE.
    {"check_stdout_reader_gone",
     kVelmoraCheck,
     {"-s", "50", "{data}"},
     Stdin::kTerminal,
     Stdout::kReaderGone,
     false,
     2,
     "velmora-check: write error: Broken pipe\n"},
    {"check_stdout_closed",
     kVelmoraCheck,
     {"-s", "2", "{data}"},
     Stdin::kTerminal,
     Stdout::kClosed,
     false,
     2,
     "velmora-check: write error: Bad file descriptor\n"},
    // A name holding an erase and a bell reaches the terminal quoted, as escapes.
    {"check_file_name_with_esc_and_bel",
     kVelmoraCheck,
     {"x\x1b[2J\a"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     2,
     "'x\\\\033\\[2J\\\\a': error: cannot open: No such file or directory\n"},
    {"data_file_name_with_esc_and_bel",
     kVelmora,
     {"-nTesti", "-aTK", "-fx\x1b[2J\a"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     1,
     "velmora: 'x\\\\033\\[2J\\\\a': cannot open: No such file or directory\n"},
    // A C1 control, here CSI, is quoted as the charset writes it: U+009B in UTF-8, the byte 0x9B in
    // an 8-bit codeset.
    {"check_file_name_with_c1_csi",
     kVelmoraCheck,
     {"a\302\23331mb"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     2,
     "'a\\\\302\\\\23331mb': error: cannot open: No such file or directory\n"},
    {"check_file_name_with_c1_csi_8_bit",
     kVelmoraCheck,
     {"a\23331mb"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     2,
     "'a\\\\23331mb': error: cannot open: No such file or directory\n",
     64,
     kLatin1},
    {"data_file_name_with_c1_csi",
     kVelmora,
     {"-nTesti", "-aTK", "-fa\302\23331mb"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     1,
     "velmora: 'a\\\\302\\\\23331mb': cannot open: No such file or directory\n"},
    {"log_file_name_with_c1_csi_8_bit",
     kVelmora,
     {"-nTesti", "-aTK", "-f{data}", "--log=/nonexistent/a\23331mb"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     1,
     "velmora: '/nonexistent/a\\\\23331mb': No such file or directory\n",
     64,
     kLatin1},
    // A lone byte 0x9B, no UTF-8, is the one-byte CSI of a terminal that reads 8-bit controls: escaped too.
    {"check_file_name_with_lone_csi",
     kVelmoraCheck,
     {"/x/\233.dat"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     2,
     "'/x/\\\\233\\.dat': error: cannot open: No such file or directory\n"},
    {"data_file_name_with_lone_csi",
     kVelmora,
     {"-nTesti", "-aTK", "-f/x/\233.dat"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     1,
     "velmora: '/x/\\\\233\\.dat': cannot open: No such file or directory\n"},
    // A file name in an 8-bit codeset is shown in it: ISO-8859-1's \344\366 as they are.
    {"check_file_name_in_8_bit",
     kVelmoraCheck,
     {"/x/\344\366.dat"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     2,
     "/x/\344\366\\.dat: error: cannot open: No such file or directory\n",
     64,
     kLatin1},
    {"data_file_name_in_8_bit",
     kVelmora,
     {"-nTesti", "-aTK", "-f/x/\344\366.dat"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     1,
     "velmora: /x/\344\366\\.dat: cannot open: No such file or directory\n",
     64,
     kLatin1},
    // A speed past the bound by less than a double tells apart is refused all the same.
    {"speed_just_past_ten",
     kVelmora,
     {"--speed=10.000000000000000001", "-nTesti", "-aTK", "-f{data}"},
     Stdin::kTerminal,
     Stdout::kTerminal,
     false,
     2,
     "velmora: --speed takes a decimal number from 0\\.1 to 10, as in --speed=2\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.name);
                         });

// Whether the program sits in write(), waiting for the terminal's reader. Unknown where the kernel
// does not say; then a few seconds give the chat time to draw into the full terminal.
void wait_until_blocked_in_write(pid_t pid) {
  const Clock::time_point start = Clock::now();
  while (seconds_since(start) < 10) {
    std::ifstream syscall_file("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;  // of the system call it waits in, or "running"
    if (!(syscall_file >> number)) {
      poll(nullptr, 0, 3000);
      return;
    }
    if (number == std::to_string(SYS_write)) return;
    poll(nullptr, 0, 20);
  }
}

class StalledTerminal : public testing::TestWithParam<int> {};

// A signal sent with kill ends the program at once even while its terminal takes no output.
TEST_P(StalledTerminal, ASignalEndsTheProgramWithinASecond) {
  const int sig = GetParam();
  const Pty pty;
  const Child child =
      spawn(pty, kVelmora, {"-nTesti", "-aTK", "-f{data}"}, Stdin::kTerminal, Stdout::kTerminal);
  pollfd drawn{pty.master, POLLIN, 0};
  ASSERT_EQ(poll(&drawn, 1, 10000), 1) << "the chat drew nothing";
  pty.stall_output();
  if (write(pty.master, "x", 1) != 1) FAIL();  // its echo on the input line cannot be written now
  wait_until_blocked_in_write(child.pid);
  kill(child.pid, sig);
  const Outcome outcome = finish(pty, child, false, false, kAnyMemory, 10);
  ASSERT_TRUE(outcome.ended);
  EXPECT_LE(outcome.seconds, 1.0);
  EXPECT_EQ(outcome.status, 128 + sig);
  EXPECT_EQ(pty.mode_changes(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledTerminal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Reads fd into kept until it holds `text`; false after `seconds`.
bool wait_for_text(int fd, const std::string& text, std::string& kept, double seconds) {
  const Clock::time_point start = Clock::now();
  while (kept.find(text) == std::string::npos) {
    if (seconds_since(start) > seconds) return false;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 20);
    read_into(fd, &kept);
  }
  return true;
}

// Reads the terminal until `text` has been drawn; false after `seconds`.
bool wait_for_drawn(const Pty& pty, const std::string& text, double seconds) {
  std::string drawn;
  return wait_for_text(pty.master, text, drawn, seconds);
}

// A program that ends by itself waits about a second at most for a terminal that takes nothing:
// here the end after a data file that cannot be opened still has the cursor's move to the next
// row and the terminal's restore to send.
TEST(StalledTerminal, TheEndWaitsForTheTerminalBriefly) {
  const Pty pty;
  const Child child =
      spawn(pty, kVelmora, {"-f/nonexistent/VELMORA.DAT"}, Stdin::kTerminal, Stdout::kTerminal);
  ASSERT_TRUE(wait_for_drawn(pty, "Anna nimesi:", 10));
  ASSERT_EQ(write(pty.master, "Testi\r", 6), 6);
  ASSERT_TRUE(wait_for_drawn(pty, "Anna aliaksesi:", 10));
  ASSERT_EQ(write(pty.master, "TK", 2), 2);
  ASSERT_TRUE(wait_for_drawn(pty, "K", 10));  // the echo of the last key
  pty.stall_output();
  ASSERT_EQ(write(pty.master, "\r", 1), 1);
  const Outcome outcome = finish(pty, child, false, false, kAnyMemory, 10);
  ASSERT_TRUE(outcome.ended);
  EXPECT_LE(outcome.seconds, 1.5);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(std::regex_match(outcome.stderr_text, std::regex("velmora: .*/nonexistent/VELMORA\\.DAT.*\n")))
      << outcome.stderr_text;
  EXPECT_EQ(pty.mode_changes(), "");
}

// Standard output into a reader that shows it on the same terminal: the reader's lines reach the
// terminal as lines (each line end as CR LF, from the terminal's own output processing), not as
// bare line feeds of a terminal already made raw.
TEST(PipeReader, ShowsTheLoadingLinesAsLines) {
  const Pty pty;
  const std::string pipeline = std::string(kVelmora) + " -nTesti -aTK -f{data} | cat";
  const Child child = spawn(pty, "/bin/sh", {"-c", pipeline}, Stdin::kTerminal, Stdout::kTerminal);
  std::string drawn;
  wait_for_text(pty.master, "(101)TK", drawn, 10);  // then the quit word, whatever was drawn
  ASSERT_EQ(write(pty.master, "q\r", 2), 2);
  const Outcome outcome = finish(pty, child, true, false, kAnyMemory, 10);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.status, 0) << outcome.stderr_text;
  int lines = 0;
  for (std::size_t at = drawn.find("Ladataan kategoria"); at != std::string::npos;
       at = drawn.find("Ladataan kategoria", at + 1), ++lines) {
    const std::size_t end = drawn.find("...", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(drawn.substr(end + 3, 2), "\r\n") << drawn.substr(at, end + 5 - at);
    EXPECT_TRUE(at == 0 || drawn[at - 1] == '\n') << drawn.substr(at, end + 5 - at);
  }
  EXPECT_GE(lines, 10);
  EXPECT_EQ(pty.mode_changes(), "");
}

// What is at the other end of the FIFO that the arguments name as "{fifo}".
enum class FifoEnd {
  kStalledReader,     // a reader that takes nothing, of a pipe already full
  kReaderThatLeaves,  // a reader that goes once the chat has drawn, while rows are still logged
  kReaderLater,       // a reader once the program has said that it waits for one
  kWriterLater,       // a writer of the shipped data file once the program has said that it waits
};

struct FifoRow {
  const char* name;
  std::vector<std::string> args;
  FifoEnd end;
  int want_status;
  const char* want_stderr;  // a regular expression for all of standard error; "{fifo}" is its path
  const char* program = kVelmora;
};

void PrintTo(const FifoRow& row, std::ostream* out) {
  *out << row.name;
}

// Reads the terminal for `seconds`, so that the program is never held up by it.
void keep_reading(const Pty& pty, double seconds) {
  const Clock::time_point start = Clock::now();
  while (seconds_since(start) < seconds) {
    pollfd p{pty.master, POLLIN, 0};
    poll(&p, 1, 20);
    read_into(pty.master, nullptr);
  }
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  return text;
}

class FifoAtTheOtherEnd : public testing::TestWithParam<FifoRow> {};

TEST_P(FifoAtTheOtherEnd, EndsAsItShould) {
  signal(SIGPIPE, SIG_IGN);  // the test's own writes to the FIFO below
  const FifoRow& row = GetParam();
  const std::string fifo = velmora::test::scratch_path(std::string(row.name) + ".fifo");
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const bool later = row.end == FifoEnd::kReaderLater || row.end == FifoEnd::kWriterLater;
  int reader = later ? -1 : open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_TRUE(later || reader >= 0);
  if (row.end == FifoEnd::kStalledReader) {
    ASSERT_GT(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    const int filler = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string page(4096, 'x');
    while (write(filler, page.data(), page.size()) > 0) {
    }
    close(filler);
  }
  std::vector<std::string> args;
  for (const std::string& arg : row.args) args.push_back(replaced(arg, "{fifo}", fifo));

  const Pty pty;
  const Child child = spawn(pty, row.program, args, Stdin::kTerminal, Stdout::kTerminal);
  std::string stderr_text;  // what it said before its other end came
  if (later) {
    // The program says what it waits for before it touches the terminal.
    EXPECT_TRUE(wait_for_text(child.stderr_read, "waiting for a program to", stderr_text, 10)) << stderr_text;
    std::string drawn;
    read_into(pty.master, &drawn);
    EXPECT_EQ(drawn, "");
    EXPECT_EQ(pty.mode_changes(), "");
  }
  if (row.end == FifoEnd::kReaderLater) reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  if (row.end == FifoEnd::kWriterLater) {
    const int writer = open(fifo.c_str(), O_WRONLY);
    EXPECT_TRUE(write_data_file(writer));
    close(writer);
  }
  if (row.end == FifoEnd::kReaderThatLeaves) {
    ASSERT_TRUE(wait_for_drawn(pty, "(101)", 10));
    close(reader);
    reader = -1;
    keep_reading(pty, 2);  // the room goes on and logs its rows meanwhile
  }
  const Outcome outcome = finish(pty, child, true, true, 64 + kSanitizerMemoryMb, kRowTimeoutSeconds);
  if (reader >= 0) close(reader);
  ASSERT_TRUE(outcome.ended) << "killed at the time limit";
  EXPECT_EQ(outcome.status, row.want_status);
  stderr_text += outcome.stderr_text;
  EXPECT_TRUE(std::regex_match(stderr_text, std::regex(replaced(row.want_stderr, "{fifo}", fifo))))
      << "standard error: " << stderr_text;
  EXPECT_EQ(pty.mode_changes(), "");
}

const FifoRow kFifoRows[] = {
    // The quit word ends the chat though the log takes nothing; the end waits for it briefly.
    {"log_reader_stalls",
     {"-nTesti", "-aTK", "-f{data}", "--log={fifo}"},
     FifoEnd::kStalledReader,
     1,
     "velmora: {fifo}: the log's reader fell behind; [0-9]+ rows? (was|were) not logged\n"},
    {"log_reader_leaves",
     {"-nTesti", "-aTK", "-f{data}", "--log={fifo}", "--speed=10"},
     FifoEnd::kReaderThatLeaves,
     1,
     "velmora: {fifo}: Broken pipe\n"},
    // A FIFO with nobody at the other end is waited for before the terminal is touched, with a word.
    {"log_fifo_without_reader",
     {"-nTesti", "-aTK", "-f{data}", "--log={fifo}"},
     FifoEnd::kReaderLater,
     0,
     "velmora: {fifo}: waiting for a program to read this FIFO \\(Ctrl-C quits\\)\n"},
    {"data_fifo_without_writer",
     {"-nTesti", "-aTK", "-f{fifo}"},
     FifoEnd::kWriterLater,
     0,
     "velmora: {fifo}: waiting for a program to write this FIFO \\(Ctrl-C quits\\)\n"},
    {"check_data_fifo_without_writer",
     {"{fifo}"},
     FifoEnd::kWriterLater,
     0,
     "velmora-check: {fifo}: waiting for a program to write this FIFO \\(Ctrl-C quits\\)\n",
     kVelmoraCheck},
};

INSTANTIATE_TEST_SUITE_P(Table, FifoAtTheOtherEnd, testing::ValuesIn(kFifoRows),
                         [](const testing::TestParamInfo<FifoRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
