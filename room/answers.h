// The room's answers: to the local user's lines, and between virtual users in threads of the room's
// say lines. Who answers, in which form, and when.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "room/address.h"
#include "room/chat.h"

namespace velmora {

// The typing delay of an answer, in room time: a start, then a little per character, within a most.
inline constexpr int kTypingStartMs = 1500;
inline constexpr int kTypingMsPerCharacter = 40;
inline constexpr int kTypingMostMs = 5000;

// Typing delay of a message of `characters` characters.
int typing_delay_ms(std::size_t characters);

// A line the local user sent at room time now_ms to `to` with `text`, its address removed: works out
// who answers it, if anybody, and with what (a line to everybody naming nobody goes to the
// conversation's partner while it lasts), and queues the answer (dropping the oldest answer to the
// local user past kMostWaitingAnswers). Draws only from chat.answers.random.
void plan_answer(Chat& chat, Address to, std::string_view text, std::string_view alias, std::int64_t now_ms);
// A say line of virtual user `speaker` to node `target` (0: everybody) with `message` as expanded,
// the `thread_line`th line of its thread (the room's own is the first), at room time now_ms: works out
// whether a virtual user answers it, who and with what, and queues the answer, unless the thread is
// full or the most answers between virtual users already wait. Draws only from chat.answers.random.
void plan_thread_answer(Chat& chat, int speaker, int target, std::string_view message, int thread_line,
                        std::int64_t now_ms);
// Forgets the answers of users who have left; writes the answers due by now_ms, those to the local
// user first, each kind oldest first, each in its form and colour from the cursor's row. An answer
// to the local user makes its user the partner of the conversation; one between virtual users may
// be answered in turn.
void write_due_answers(Chat& chat, std::int64_t now_ms);
// When the next answer waiting is due; nothing when none is.
std::optional<std::int64_t> next_answer_due(const Chat& chat);

}  // namespace velmora
