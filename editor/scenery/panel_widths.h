// The main window's outer width in twips as the scenery panel's logic opens and closes it: the
// window and its layout take these from here.
#pragma once

namespace scenery {

inline constexpr int kClosedWidthTwips = 9675;  // the panel closed: only the capture panel in view
inline constexpr int kOpenWidthTwips = 14655;   // the panel open
inline constexpr int kWidthStepTwips = 100;     // opening and closing go in steps of this width

}  // namespace scenery
