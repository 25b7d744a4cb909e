// Fits text to rows: a message to the transcript's message column.
#pragma once

#include <string>

#include "phrases/line_layout.h"

namespace velmora {

// Breaks text in place into rows of at most width characters (at least 1): at the last space among
// the first width (the space starting the next row), else after the width-th; each break is CR LF and
// `indent` spaces.
void wrap_rows(std::string& text, std::size_t width, std::size_t indent);
// Fits text to the message column of a terminal `columns` wide: rows of 62 on 80 columns, each break
// followed by the 17 spaces of the continuation indent.
void wrap_message(std::string& text, int columns = kLayoutColumns);
// Appends message to line, wrapped as wrap_message wraps it.
void append_wrapped(std::string& line, std::string message, int columns = kLayoutColumns);

}  // namespace velmora
