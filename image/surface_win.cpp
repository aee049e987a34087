// Windows surfaces: a 24-bit bottom-up DIB section whose memory is the pixel
// store, with a memory DC kept per surface so copies and draws create no GDI
// object per call. Files are decoded by the GDI+ flat API.
#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <climits>
#include <vector>

#include "image/surface_store.h"
#include "image/surface_win.h"

namespace {

struct DibSurface {
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ replaced;  // the DC's stock bitmap, put back before deletion
};

ULONG_PTR g_gdiplusToken = 0;

bool StartGdiplus() {
  if (g_gdiplusToken != 0) return true;
  Gdiplus::GdiplusStartupInput input;  // version 1, default options
  return Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr) == Gdiplus::Ok;
}

HDC SurfaceDc(const ImageSurface& surface) {
  return static_cast<const DibSurface*>(surface.platform)->dc;
}

// GDI+ converts any decoded format (palette indices, alpha) to plain 24-bit
// colour, writing straight into the DIB memory from the top row down.
bool FillFromDecoded(ImageSurface& surface, Gdiplus::GpBitmap* decoded, const char** reason) {
  UINT width = 0, height = 0;
  Gdiplus::DllExports::GdipGetImageWidth(decoded, &width);
  Gdiplus::DllExports::GdipGetImageHeight(decoded, &height);
  if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX ||
      !CreateSurface(surface, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height))) {
    if (reason) *reason = "picture too large for memory";
    return false;
  }
  Gdiplus::GpRect all(0, 0, surface.width, surface.height);
  Gdiplus::BitmapData data{};
  data.Width = width;
  data.Height = height;
  data.Stride = -surface.stride;
  data.PixelFormat = PixelFormat24bppRGB;
  data.Scan0 = surface.bits + static_cast<std::int64_t>(surface.height - 1) * surface.stride;
  const UINT mode = Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf;
  if (Gdiplus::DllExports::GdipBitmapLockBits(decoded, &all, mode, PixelFormat24bppRGB, &data) !=
      Gdiplus::Ok) {
    DestroySurface(surface);
    if (reason) *reason = "picture could not be converted";
    return false;
  }
  Gdiplus::DllExports::GdipBitmapUnlockBits(decoded, &data);
  return true;
}

bool FinishLoad(ImageSurface& surface, Gdiplus::GpStatus status, Gdiplus::GpBitmap* decoded,
                const char** reason) {
  if (status != Gdiplus::Ok || decoded == nullptr) {
    if (reason) *reason = "not a picture the decoder reads";
    return false;
  }
  const bool loaded = FillFromDecoded(surface, decoded, reason);
  Gdiplus::DllExports::GdipDisposeImage(decoded);
  return loaded;
}

// The view images live for the whole run and GDI+ until they are gone:
// both are destroyed after wWinMain returns, the right one first.
struct ExitTeardown {
  ~ExitTeardown() {
    DestroySurface(g_rightImage);
    DestroySurface(g_leftImage);
    if (g_gdiplusToken != 0) Gdiplus::GdiplusShutdown(g_gdiplusToken);
    g_gdiplusToken = 0;
  }
} g_exitTeardown;

}  // namespace

bool CreateSurface(ImageSurface& surface, std::int32_t width, std::int32_t height) {
  if (surface.bits != nullptr || surface.platform != nullptr || width <= 0 || height <= 0) {
    return false;
  }
  // GDI sizes a DIB in a signed 32-bit byte count; refuse before it overflows.
  const std::int32_t stride = SurfaceStride(width, height);
  if (stride == 0) return false;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: rows stored bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return false;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) {
    DeleteObject(bitmap);
    return false;
  }
  surface.platform = new DibSurface{bitmap, dc, SelectObject(dc, bitmap)};
  AdoptStore(surface, width, height, stride, bits);
  return true;
}

void DestroySurface(ImageSurface& surface) {
  if (surface.platform != nullptr) {
    DibSurface* dib = static_cast<DibSurface*>(surface.platform);
    SelectObject(dib->dc, dib->replaced);
    DeleteDC(dib->dc);
    DeleteObject(dib->bitmap);
    delete dib;
  }
  surface = ImageSurface{};
}

void CopySurface(const ImageSurface& source, ImageSurface& target) {
  if (!HoldsBitmap(source) || !HoldsBitmap(target)) return;
  BitBlt(SurfaceDc(target), 0, 0, source.width, source.height, SurfaceDc(source), 0, 0, SRCCOPY);
  GdiFlush();  // the pixels are read from the DIB memory right after
}

bool TakeOverBitmap(ImageSurface& surface, HBITMAP bitmap) {
  if (bitmap == nullptr) return false;
  BITMAP info{};
  bool taken = false;
  if (GetObjectA(bitmap, sizeof info, &info) == sizeof info &&
      CreateSurface(surface, info.bmWidth, info.bmHeight)) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc != nullptr) {
      HGDIOBJ replaced = SelectObject(dc, bitmap);
      taken = BitBlt(SurfaceDc(surface), 0, 0, surface.width, surface.height, dc, 0, 0, SRCCOPY);
      GdiFlush();
      SelectObject(dc, replaced);
      DeleteDC(dc);
    }
    if (!taken) DestroySurface(surface);
  }
  DeleteObject(bitmap);
  return taken;
}

void DrawSurface(const ImageSurface& surface, HDC dc, int x) {
  if (!HoldsBitmap(surface)) return;
  BitBlt(dc, x, 0, surface.width, surface.height, SurfaceDc(surface), 0, 0, SRCCOPY);
  GdiFlush();  // the next frame is written into the DIB memory directly
}

void DrawSurfaceScaled(const ImageSurface& surface, HDC dc, int x, int width, int height) {
  if (width == surface.width && height == surface.height) {
    DrawSurface(surface, dc, x);
    return;
  }
  if (!HoldsBitmap(surface)) return;
  const int previous = SetStretchBltMode(dc, COLORONCOLOR);  // repeats pixels, mixes none
  StretchBlt(dc, x, 0, width, height, SurfaceDc(surface), 0, 0, surface.width, surface.height, SRCCOPY);
  SetStretchBltMode(dc, previous);
  GdiFlush();
}

bool LoadSurfaceFromFile(ImageSurface& surface, const char* path, const char** reason) {
  if (HoldsBitmap(surface)) return false;
  if (!StartGdiplus()) {
    if (reason) *reason = "the picture decoder did not start";
    return false;
  }
  const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (length <= 0) {
    if (reason) *reason = "path not convertible";
    return false;
  }
  std::vector<WCHAR> widePath(static_cast<std::size_t>(length));
  MultiByteToWideChar(CP_ACP, 0, path, -1, widePath.data(), length);
  Gdiplus::GpBitmap* decoded = nullptr;
  const Gdiplus::GpStatus status =
      Gdiplus::DllExports::GdipCreateBitmapFromFile(widePath.data(), &decoded);
  return FinishLoad(surface, status, decoded, reason);
}

bool LoadSurfaceFromMemory(ImageSurface& surface, const unsigned char* bytes, std::size_t size,
                           const char** reason) {
  if (HoldsBitmap(surface)) return false;
  if (!StartGdiplus()) {
    if (reason) *reason = "the picture decoder did not start";
    return false;
  }
  IStream* stream = size <= UINT_MAX ? SHCreateMemStream(bytes, static_cast<UINT>(size)) : nullptr;
  if (stream == nullptr) {
    if (reason) *reason = "out of memory";
    return false;
  }
  Gdiplus::GpBitmap* decoded = nullptr;
  const Gdiplus::GpStatus status = Gdiplus::DllExports::GdipCreateBitmapFromStream(stream, &decoded);
  const bool loaded = FinishLoad(surface, status, decoded, reason);
  stream->Release();  // GDI+ reads from the stream until the bitmap is disposed
  return loaded;
}
