# Writes a C++ source holding the bytes of one file, so that the build can
# compile the file into the program. Run by the build as
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DSYMBOL=name -P embed_file.cmake
# and defines `const unsigned char SYMBOL[]` and `const std::uint32_t SYMBOLSize`.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes to a line keeps the source readable by editors and diffs.
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
if(size EQUAL 0)
    set(bytes "0")
endif()

get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Made by the build from resources/${name}; edit the picture, not this.
#include <cstdint>

extern const unsigned char ${SYMBOL}[];
extern const std::uint32_t ${SYMBOL}Size;

const unsigned char ${SYMBOL}[] = {
${bytes}
};
const std::uint32_t ${SYMBOL}Size = ${size};
")
