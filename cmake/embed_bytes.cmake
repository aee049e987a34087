# Writes OUTPUT, a C++ source defining g_sampleBitmap with the bytes of INPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "#include \"res/sample_bitmap.h\"\n\nconst unsigned char g_sampleBitmap[] = {\n${bytes}\n};\nconst std::size_t g_sampleBitmapSize = ${size};\n")
