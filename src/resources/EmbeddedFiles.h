// Files compiled into the program (generated at build time from the files beside this header).
#pragma once

#include <cstddef>
#include <span>

std::span<const std::byte> ProductLogoImage();  // ProductLogo.png
std::span<const std::byte> ProgramIconImage();  // ProgramIcon.png
