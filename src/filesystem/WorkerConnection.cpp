#include "filesystem/WorkerConnection.h"

#include <cstdlib>

WorkerConnection::WorkerConnection() {
    if (!connection_.Connected()) {
        std::_Exit(1);
    }
}
