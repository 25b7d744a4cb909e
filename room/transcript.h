// The lines the room writes into the transcript, built from fixed-width pieces: node tag (5),
// alias field (8), address or notice tag (5), message from column 19.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "room/address.h"
#include "room/chat.h"

namespace velmora {

void format_node_tag(std::string& line, int index);
void format_alias_field(std::string& line, std::string_view alias);
// Draws the target t = rand() % (count + 1), again while it equals the speaker's node number, and
// returns it.
int format_target_tag(Chat& chat, std::string& line, int speaker);
void format_private_tag(std::string& line, int node);
void format_notice_tag(std::string& line);
// A new line buffer holding the node tag and the alias field.
std::string start_line(int index, std::string_view alias);

// What a say line said: the node it was addressed to (0: everybody) and its message as expanded,
// before it was wrapped.
struct SaidLine {
  int target;
  std::string message;
};
SaidLine print_say_line(Chat& chat, int index);
// A whisper to the local user: a line of the whisper category when the data has one with lines (@?@
// giving alias), otherwise the user's level message.
void print_whisper_line(Chat& chat, int index, std::string_view alias);
void print_join_notice(Chat& chat, int index);
void print_leave_notice(Chat& chat, int index);
// An answer: the whisper line, tone first, when `to` is private, otherwise the say line addressed to
// its node; the message wrapped as the room's messages are.
void print_answer(Chat& chat, int index, Address to, std::string message);
// Blanks the cursor's row and leaves the cursor at its column 1.
void clear_row(Console& console);

}  // namespace velmora
