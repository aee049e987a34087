// stb_image's decoder, compiled here alone: the one sanitizer check that
// image/CMakeLists.txt leaves out of it then covers none of our own code.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#include <stb_image.h>
