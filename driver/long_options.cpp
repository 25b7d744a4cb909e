#include "driver/long_options.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "driver/program_name.h"
#include "text/decimal.h"

namespace velmora {
namespace {

// Whether the decimal whole.fraction lies from 0.1 to 10 as written: bounding the double it rounds to
// would let 10.000000000000000001 and 0.0999999999999999999999 in.
bool speed_within_bounds(std::string_view whole, std::string_view fraction) {
  // An all-zero part gives npos, which min turns into the full length: "010" becomes "10" and
  // "000" becomes empty.
  whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
  fraction = fraction.substr(0, fraction.find_last_not_of('0') + 1);  // npos + 1 leaves none
  if (whole.empty()) return !fraction.empty() && fraction.front() != '0';
  // A single digit left here is 1 to 9, so no fraction can lift it above 10.
  return whole.size() == 1 || (whole == "10" && fraction.empty());
}

// Digits with at most one decimal point, which digits follow: "2", "0.5", ".5"; no sign, no exponent.
std::optional<double> parse_speed(std::string_view text) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t point = text.find('.');
  const bool digits_after_one_point =
      point == npos || (point + 1 < text.size() && text.find('.', point + 1) == npos);
  // An empty text gets past this line, but both its parts are then empty and the bounds refuse it.
  if (text.find_first_not_of("0123456789.") != npos || !digits_after_one_point) return std::nullopt;
  const std::string_view fraction = point == npos ? std::string_view() : text.substr(point + 1);
  if (!speed_within_bounds(text.substr(0, point), fraction)) return std::nullopt;
  double speed = 0;
  // from_chars ignores the locale, so the point stays the decimal sign everywhere.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return speed;
}

}  // namespace

LongOption apply_long_option(std::string_view argument, RunState& state, std::string& complaint) {
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const bool has_value = equals != std::string_view::npos;
  // "--speed" and "--speed=" both give an empty value; only has_value tells them apart.
  const std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view();
  const auto malformed = [&](const char* takes) {
    complaint = error_line(std::string(name) + " takes " + takes);
    return LongOption::kMalformed;
  };
  if (name == "--speed") {
    const std::optional<double> speed = parse_speed(value);
    if (!speed) return malformed("a decimal number from 0.1 to 10, as in --speed=2");
    state.speed = *speed;
  } else if (name == "--seed") {
    const std::optional<std::uint64_t> seed = parse_whole_number(value);
    if (!seed) return malformed("a whole number from 0 to 18446744073709551615, as in --seed=42");
    state.seed = *seed;
  } else if (name == "--log") {
    if (value.empty()) return malformed("a file name, as in --log=chat.txt");
    state.log_file = std::string(value);
  } else if (name == "--quiet") {
    if (has_value) return malformed("no value");
    state.quiet = true;
  } else if (name == "--version") {
    if (has_value) return malformed("no value");
    return LongOption::kVersion;
  }
  return LongOption::kApplied;
}

}  // namespace velmora
