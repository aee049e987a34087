#include "image/view_images.h"

#include <initializer_list>

bool CopyIntoBothViews(const ImageSurface& picture) {
  // Both old views go first: a large picture needs their memory.
  DestroySurface(g_leftImage);
  DestroySurface(g_rightImage);
  bool copied = true;
  for (ImageSurface* view : {&g_leftImage, &g_rightImage}) {
    if (CreateSurface(*view, picture.width, picture.height)) {
      CopySurface(picture, *view);
    } else {
      copied = false;
    }
  }
  return copied;
}
