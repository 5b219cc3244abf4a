#pragma once
// The findings a compiler's output names by place: the lines that say a line (and a
// column) of the source, in the few forms compilers write.
#include "verification/Constat.h"

#include <string_view>
#include <vector>

namespace verification {

// The lines of the compiler's output (UTF-8, '\n' line ends) that name a line, or a line
// and a column, as findings (Origine::Compilateur), in order; the message is the line's
// text without the location part. Recognised, at the start of a line (blanks before it
// allowed):
//   "Line 12, Column 5: msg", "line 12: msg", "Ligne 12, colonne 5 : msg"
//   "(Line: 12, Position: 5) msg"
//   "NAME.xml(12): msg", "NAME.xml(12,5): msg", "NAME.xml:12:5: msg", "NAME.xml:12: msg"
// Other lines, numbers that are no place ("Created 12 objects", "1 error", times) among
// them, are not findings.
std::vector<Constat> ConstatsSortie(std::string_view sortie);

} // namespace verification
