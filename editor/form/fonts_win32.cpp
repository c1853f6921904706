#include "editor/form/fonts_win32.h"

#include <windows.h>

#include <string_view>

#include "platform/wide_text_win32.h"

namespace form {
namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration: one match is enough.
    return 0;
}

bool FaceInstalled(HDC screen, std::wstring_view face) {
    // The limit leaves room for the terminator, which the zeroed lf supplies because copy writes
    // none.
    if (!screen || face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, face.size());
    bool found = false;
    EnumFontFamiliesExW(screen, &lf, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

FontSet::FontSet(std::span<const FontSpec> fonts, int dpi) : fonts_(fonts.size()), faces_(fonts.size()) {
    const ScreenDc screen(GetDC(nullptr));  // one for every face looked up
    for (const FontSpec& spec : fonts) {
        const std::wstring designed = platform::Widen(spec.face);
        std::wstring face = designed;
        if (!spec.standIns[0].empty() && !FaceInstalled(screen.Get(), designed)) {
            // An unused entry is empty, which FaceInstalled rejects.
            for (std::wstring_view candidate : spec.standIns) {
                if (FaceInstalled(screen.Get(), candidate)) {
                    face = candidate;
                    break;
                }
            }
        }
        // Points to pixels: a negative height asks for the character height without leading.
        const int height = -MulDiv(spec.hundredthsOfPoint, dpi, 7200);
        // Substitutes are bold: the designed gauge faces are heavy, and bold reads better here.
        const int weight = (spec.bold || face != designed) ? FW_BOLD : FW_NORMAL;
        LOGFONTW lf{};
        // 7200 is 72 points per inch times 100: 975 at 96 dpi gives 13 pixels, so -13.
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfItalic = spec.italic ? TRUE : FALSE;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfQuality = CLEARTYPE_QUALITY;
        lf.lfPitchAndFamily = BYTE(spec.fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE);
        lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        fonts_[spec.id.Index()] = platform::Font(CreateFontIndirectW(&lf));
        faces_[spec.id.Index()] = face;
    }
}

}  // namespace form
