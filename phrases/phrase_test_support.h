// Helpers for the phrase engine's tests: data files in memory and a summary of what they load to.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/streams.h"
#include "phrases/loader.h"

namespace velmora::phrase_test {

// Keeps what is written to standard output; answers nothing.
class RecordingStreams : public Streams {
 public:
  void write_out(std::string_view text) override { out += text; }
  void flush_out() override {}
  bool read_answer(std::string&, std::size_t) override { return false; }
  std::string out;
};

// A literal's bytes, NUL bytes included.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// The ten level templates "t0" to "t9", one line each.
inline std::string ten_templates() {
  std::string lines;
  for (int k = 0; k < 10; ++k) lines += "t" + std::to_string(k) + "\n";
  return lines;
}

// A reply category's name of 40 triggers, "?SAN01 SAN02 ... SAN40": 240 characters, past the 79 of
// other names.
inline std::string forty_triggers() {
  std::string name = "?";
  for (int k = 1; k <= 40; ++k)
    name += (k > 1 ? " SAN" : "SAN") + std::string(k < 10 ? "0" : "") + std::to_string(k);
  return name;
}

// Every category as "name@header_line=count[line@number|...]", in file order, joined by " ".
inline std::string summary(const PhraseDatabase& db) {
  std::string text = std::to_string(db.count) + ":";
  for (const Category& c : db.categories) {
    text += " " + c.name + "@" + std::to_string(c.header_line) + "=" + std::to_string(c.line_count) + "[";
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      text += k ? "|" : "";
      text += c.lines[k];
      text += "@" + std::to_string(c.line_numbers[k]);
    }
    text += "]";
  }
  return text;
}

inline std::optional<PhraseDatabase> load_text(std::string_view file_bytes, LoadError& error,
                                               std::string* out = nullptr) {
  RecordingStreams streams;
  std::optional<PhraseDatabase> db = load_phrase_bytes(file_bytes, "t.dat", streams, error);
  if (out != nullptr) *out = streams.out;
  return db;
}

// Loads text that must be valid; a refusal throws with its message, which fails the test.
inline PhraseDatabase load_valid(std::string_view file_bytes) {
  LoadError error;
  std::optional<PhraseDatabase> db = load_text(file_bytes, error);
  if (!db) throw std::runtime_error("refused: " + describe(error));
  return std::move(*db);
}

}  // namespace velmora::phrase_test
