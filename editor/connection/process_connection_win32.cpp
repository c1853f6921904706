// The process's connection over the real Windows transport.
#include "editor/connection/process_connection.h"

#include "platform/transport_win32.h"

namespace connection {

Connection& ProcessConnection() {
    static Connection connection(platform::SystemTransport());
    return connection;
}

}  // namespace connection
