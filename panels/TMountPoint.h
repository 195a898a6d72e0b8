#pragma once

#include "foundation/Westring.h"

// One line of the mount table.
struct TMountPoint {
    Westring device;
    Westring mountPoint;
    Westring type; // file-system type
};
