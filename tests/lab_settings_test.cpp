// Where the lab's settings file is looked for: in the configuration folder
// of the install the program runs from.

#include "platform/lab_settings.h"

#include <gtest/gtest.h>

#ifndef _WIN32
TEST(LabSettings, AreInTheConfigurationFolderOfTheInstall) {
    const struct {
        const char* program;
        const char* settings;
    } cases[] = {
        {"/usr/games/quorvil", "/etc/quorvil.ini"},
        {"/usr/local/games/quorvil", "/usr/local/etc/quorvil.ini"},
        {"/opt/school/games/quorvil", "/opt/school/etc/quorvil.ini"},
        {"/home/kim/quorvil/build/quorvil", "/home/kim/quorvil/etc/quorvil.ini"},
        {"/games/quorvil", "/etc/quorvil.ini"},
        {"/quorvil", "/etc/quorvil.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lab_settings_of(c.program), c.settings) << c.program;
    }
}
#endif
