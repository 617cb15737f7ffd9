# Writes a C++ source whose function returns the bytes of a file, so pictures are compiled in.
# cmake -DINPUT=file -DOUTPUT=source.cpp -DFUNCTION=Name -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "std::byte{0x\\1}," bytes "${hex}")
file(WRITE "${OUTPUT}"
     "#include \"resources/EmbeddedFiles.h\"\n\n"
     "std::span<const std::byte> ${FUNCTION}() {\n"
     "    static constexpr std::byte kBytes[] = {${bytes}};\n"
     "    return kBytes;\n"
     "}\n")
