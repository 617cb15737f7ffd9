/*
 * Chooses an off-screen Qt platform when QT_QPA_PLATFORM is unset or empty, and asks isatty
 * whether standard streams are terminals.
 */
#include "platform/pm/Console.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

void UseOffscreenDisplayUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
}

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

bool StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}
