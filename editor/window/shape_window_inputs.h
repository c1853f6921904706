// What the Shape window shows, read from the main window's control states: the captured corners
// (a corner counts once both its shown texts are not "?"), the action and shape, the ground
// altitude text, and while the scenery panel is open the selected area's slots with the
// highlighted one.
#pragma once

#include "editor/form/control_store.h"
#include "editor/shape/shape_scene.h"
#include "editor/window/form_names.h"

namespace window {

shape::ShapeInputs ShapeInputsOf(const ControlStore& main);

}  // namespace window
