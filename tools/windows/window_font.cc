#include "windows/window_font.h"

#include <cwchar>

namespace vokadic::windows {
namespace {

// Tried in this order: Windows's own Chinese UI faces, then the free face
// most Linux systems (and so Wine) have.
constexpr const wchar_t* kFaces[] = {L"Microsoft YaHei", L"SimSun", L"WenQuanYi Micro Hei",
                                     L"Noto Sans CJK SC"};
constexpr int kPointsPerInch = 72;

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool FaceInstalled(HDC dc, const wchar_t* face) {
  LOGFONTW wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(dc, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

}  // namespace

HFONT CreateChineseFont(HWND window, int points) {
  HDC dc = GetDC(window);
  const wchar_t* face = L"";
  for (const wchar_t* candidate : kFaces) {
    if (FaceInstalled(dc, candidate)) {
      face = candidate;
      break;
    }
  }
  const int height = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), kPointsPerInch);
  ReleaseDC(window, dc);
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

}  // namespace vokadic::windows
