// The program's windows are written in the form toolkit's terms: its names are visible in
// namespace window, where a window's own names come first (the main window's ControlId, its enum
// of control ids, hides the toolkit's ControlId there; both convert where the toolkit takes one).
#pragma once

#include "editor/form/control_id.h"
#include "editor/window/form_names.h"

namespace window {
using namespace form;  // NOLINT(google-build-using-namespace): the toolkit's vocabulary
}  // namespace window
