/*
 * Reads a string resource into a zero-filled buffer, then cuts it to the length WinLoadString
 * returned.
 */
#include "core/Catalogue.h"

#include "platform/pm/Strings.h"

std::string LoadCatalogueText(HAB hab, ULONG id, LONG bufferSize) {
    std::string text(static_cast<std::size_t>(bufferSize), '\0');
    const LONG length = WinLoadString(hab, 0, id, bufferSize, text.data());
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}
