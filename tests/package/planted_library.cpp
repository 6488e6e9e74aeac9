// SPDX-License-Identifier: GPL-3.0-or-later
// A library named like one of Qt's, as someone could leave it in the folder a user starts Vornak
// from: when it is loaded, it leaves a marker file of its name in the current folder.
#include <cstdio>

namespace {
__attribute__((constructor)) void LeaveMarker()
{
    if (std::FILE* Marker = std::fopen(PLANTED_NAME ".loaded", "w"))
        std::fclose(Marker);
}
} // namespace
