// The editor's one connection per process, over the system's transport.
#pragma once

#include "editor/connection/connection.h"

namespace connection {

Connection& ProcessConnection();

}  // namespace connection
