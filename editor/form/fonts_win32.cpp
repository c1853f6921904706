// "Glass Gauge" and "Quartz" are display faces that Windows machines rarely have. Installed faces
// stand in for them: a bold monospace face for the read-outs, a narrow bold face for the buttons
// and the altitude box (whose 18 points must fit "99999.5"). 14-segment display faces were tried:
// they draw the decimal point as a dot inside the previous digit's cell, so 12.5 reads as 125.
#include "editor/form/fonts_win32.h"

#include <windows.h>

#include <string_view>

#include "platform/wide_text_win32.h"

namespace form {
namespace {

// For each designed face that may be missing, the installed faces to try in order; the first one
// found is used. When none is found the system's font mapper picks one for the designed name.
struct Substitute {
    FontId id;
    std::wstring_view candidates[3];
};
constexpr Substitute kSubstitutes[] = {
    {FontId::kReadout, {L"Lucida Console", L"Consolas", L"Courier New"}},
    {FontId::kGauge, {L"Arial Narrow", L"Liberation Sans Narrow", L"Tahoma"}},
    {FontId::kAltitude, {L"Arial Narrow", L"Liberation Sans Narrow", L"Tahoma"}},
};

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(std::wstring_view face) {
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    face.copy(lf.lfFaceName, face.size());
    bool found = false;
    const ScreenDc screen(GetDC(nullptr));
    if (screen) EnumFontFamiliesExW(screen.Get(), &lf, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

FontSet::FontSet(int dpi) {
    for (const FontSpec& spec : kFonts) {
        const std::wstring designed = platform::Widen(spec.face);
        std::wstring face = designed;
        for (const Substitute& s : kSubstitutes) {
            if (s.id != spec.id || FaceInstalled(designed)) continue;
            for (std::wstring_view candidate : s.candidates) {
                if (FaceInstalled(candidate)) {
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
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfItalic = spec.italic ? TRUE : FALSE;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfQuality = CLEARTYPE_QUALITY;
        lf.lfPitchAndFamily = BYTE(spec.fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE);
        lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
        fonts_[size_t(spec.id)] = platform::Font(CreateFontIndirectW(&lf));
        faces_[size_t(spec.id)] = face;
    }
}

}  // namespace form
