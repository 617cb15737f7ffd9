/*
 * Builds the inputs so that a higher state means more content. State -1 gives the bare CONFIG.SYS
 * text or user profile, and states 0 and 1 add 40 and 80 numbered entries to it, so the two
 * results differ in length as well as content.
 */
#include "CrashInputs.h"

#include <filesystem>
#include <fstream>

#include "platform/prf/IniFormat.h"

namespace {

constexpr int kFiles = 40;
constexpr int kLines = 40;

// Copies exactly the characters of the text, without a terminating null: "C:\DESKTOP" becomes a
// value of 10 bytes.
prf::Bytes ToBytes(std::string_view text) {
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return prf::Bytes(first, first + text.size());
}

}  // namespace

void MakeCrashFiles(const std::string& hostFolder) {
    std::filesystem::create_directories(hostFolder);
    for (int i = 0; i < kFiles; ++i) {
        std::ofstream(hostFolder + "/file" + std::to_string(i) + ".dat") << i;
    }
}

std::string CrashConfigSys(int state) {
    std::string text = "SET PATH=C:\\OS2;C:\\;\r\nSET USER_INI=C:\\OS2\\OS2.INI\r\n";
    for (int i = 0; state >= 0 && i < kLines * (state + 1); ++i) {
        text += "DEVICE=C:\\NEWAPP\\DRIVER" + std::to_string(i) + ".SYS\r\n";
    }
    return text;
}

std::string CrashUserProfile(int state) {
    prf::ProfileContents profile;
    profile.applications.push_back({"PM_Workplace", {{"Folder", ToBytes("C:\\DESKTOP")}}});
    for (int i = 0; state >= 0 && i < kLines * (state + 1); ++i) {
        profile.applications.push_back(
            {"NewApp" + std::to_string(i), {{"Path", ToBytes("C:\\NEWAPP")}}});
    }
    const prf::Bytes bytes = *prf::SerializeIni(profile);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
