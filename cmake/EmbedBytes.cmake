# cmake -DIN=FILE -DOUT=SOURCE -DNAMESPACE=NS -DFUNCTION=NAME -P EmbedBytes.cmake
# Writes a C++ source whose function NS::NAME() returns the bytes of FILE.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}" "// Generated from ${IN}; do not edit.\n#include <cstdint>\n#include <span>\n\nnamespace ${NAMESPACE} {\nnamespace {\nconst uint8_t kBytes[] = {${bytes}};\n}\n\nstd::span<const uint8_t> ${FUNCTION}() {\n    return kBytes;\n}\n\n}  // namespace ${NAMESPACE}\n")
