# SPDX-License-Identifier: GPL-3.0-or-later
# Writes INPUT as a C++ source defining `const char* const kEmbeddedStatesTable`.
# The text is written as hex bytes so that no character of it can end the literal early.
if(EXISTS "${INPUT}")
  file(READ "${INPUT}" HEX HEX)
else()
  set(HEX "")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," BYTES "${HEX}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" BYTES "${BYTES}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from src/data/states.txt at build time. Do not edit.\n"
"#include <cstddef>\n"
"namespace facts {\n"
"extern const unsigned char kEmbeddedStatesTableBytes[];\n"
"extern const std::size_t kEmbeddedStatesTableSize;\n"
"const unsigned char kEmbeddedStatesTableBytes[] = {\n${BYTES}0x00};\n"
"const std::size_t kEmbeddedStatesTableSize = sizeof(kEmbeddedStatesTableBytes) - 1;\n"
"}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
