#include "driver/transcript_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "text/scratch_dir_test_support.h"

namespace velmora {
namespace {

const std::string kCutNote = "velmora: the log's reader fell behind; the rows after this line were dropped";

// A log on a FIFO whose reader takes nothing until told, through a pipe of one page.
class LogOnAFifo : public testing::Test {
 protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);  // as the program has it: a reader gone is a write error
    path_ = test::scratch_path("log.fifo");
    std::filesystem::remove(path_);
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader_, 0);
    ASSERT_GT(fcntl(reader_, F_SETPIPE_SZ, 4096), 0);
    std::string error;
    log_ = TranscriptLog::open(path_, 0, 7, Charset(), error);
    ASSERT_TRUE(log_) << error;
  }
  void TearDown() override {
    if (reader_ >= 0) close(reader_);
  }

  // Row n: its number and 70 letters, 80 bytes with the line end.
  static std::string row(int n) {
    char number[16];
    std::snprintf(number, sizeof number, "%08d ", n);
    return number + std::string(70, 'x') + " ";
  }
  void write_rows(int count) {
    for (int n = 0; n < count; ++n) log_->write_row(row(n));
  }

  // Reads all the log holds while the log finishes, to the end once it is closed.
  std::vector<std::string> finish_while_reading() {
    fcntl(reader_, F_SETFL, 0);
    std::string text;
    std::thread reading([&] {
      char buffer[4096];
      for (ssize_t n; (n = read(reader_, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    });
    log_->finish();
    error_ = log_->error();
    log_.reset();
    reading.join();
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string path_;
  int reader_ = -1;
  std::unique_ptr<TranscriptLog> log_;
  std::string error_;
};

TEST_F(LogOnAFifo, WhatTheReaderHasNotTakenWaitsAndIsWrittenAtTheEnd) {
  write_rows(300);  // 24 KB: past the pipe, within the backlog
  const std::vector<std::string> lines = finish_while_reading();
  EXPECT_EQ(error_, "");
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_TRUE(lines[0].ends_with(", --seed=7")) << lines[0];
  for (int n = 0; n < 300; ++n) ASSERT_EQ(lines[n + 1], row(n).substr(0, 79)) << n;
}

TEST_F(LogOnAFifo, PastTheBacklogTheLogIsCutOnceAndSaysSo) {
  write_rows(3000);  // 240 KB
  const std::vector<std::string> lines = finish_while_reading();
  ASSERT_GE(lines.size(), 3u);
  const std::size_t kept = lines.size() - 2;  // the rows between the first line and the note
  EXPECT_GE(kept, std::size_t{64 << 10} / 80);
  EXPECT_LT(kept, std::size_t{(64 << 10) + 4096} / 80 + 1);
  for (std::size_t n = 0; n < kept; ++n) ASSERT_EQ(lines[n + 1], row(static_cast<int>(n)).substr(0, 79)) << n;
  EXPECT_EQ(lines.back(), kCutNote);
  EXPECT_EQ(error_, path_ + ": the log's reader fell behind; " + std::to_string(3000 - kept) +
                        " rows were not logged");
}

TEST_F(LogOnAFifo, AReaderThatTakesNothingIsWaitedForBriefly) {
  write_rows(100);
  const auto start = std::chrono::steady_clock::now();
  log_->finish();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  // The first line and 50 rows fill the page of the pipe: 50 rows are left over.
  EXPECT_EQ(log_->error(), path_ + ": the log's reader fell behind; 50 rows were not logged");
}

TEST_F(LogOnAFifo, AReaderThatHasGoneIsAWriteError) {
  close(reader_);
  reader_ = -1;
  write_rows(2);
  EXPECT_EQ(log_->error(), path_ + ": Broken pipe");
  log_->finish();
  EXPECT_EQ(log_->error(), path_ + ": Broken pipe");
}

}  // namespace
}  // namespace velmora
