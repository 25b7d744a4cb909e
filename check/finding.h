// One thing the checker finds in a loaded phrase database: the file line it is at and what it is.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "check/category_graph.h"

namespace velmora {

enum class FindingKind : std::uint8_t {
  kCommentLookAlike,    // a phrase line that reads as a comment
  kUnmatchedMacro,      // name: the macro's; category: the one probably meant, or kNoCategory
  kUnclosedMacro,       // an "@" with no closing "@"
  kHiddenCategory,      // category; number: the header line of the first of its name
  kUnreachedCategory,   // category
  kEndlessCategory,     // category
  kEmptyNamedCategory,  // category
  kExpansionTooLong,    // number: the characters of the longest expansion
  kSampledTooLong,      // number: the characters of the longest expansion drawn
  kTooDeep,             // name: the macro cut; number: the line its chain starts from
  kReservedMacro,       // name: a macro's beginning with "?", taken by replies
  kNoTriggers,          // category: a reply category with no trigger words
  kTakenTrigger,        // name: the trigger; category, number: the earlier reply category and its trigger
  kUnmatchableTrigger,  // name: a trigger holding a character that no word of a line holds
  kPastCount,           // number: the categories after this one past the count, never loaded
};

// What a finding is about, kept small: its words are made only when the report is written.
struct Finding {
  int line = 0;
  FindingKind kind{};
  int category = kNoCategory;
  int number = 0;
  std::string_view name = {};  // into the database's text
};

using Findings = std::vector<Finding>;

}  // namespace velmora
