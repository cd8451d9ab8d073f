// The line editor in which a reply is typed on the screen, right after its prompt.
#pragma once

#include <string>

#include "platform/console.h"

namespace korvanth {

inline constexpr int replyLimit = 255;

enum class ReplyEnd { Entered, Break };

struct EditedReply {
    std::string text;
    ReplyEnd end = ReplyEnd::Entered;
};

/// Reads keys until Enter (the cursor then goes to column 1 of the next row) or
/// Ctrl+C (the cursor then stands right after the reply's last character).
EditedReply editReply(Console& console);

}  // namespace korvanth
