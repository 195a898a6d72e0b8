/*
 * Both opener hooks start null until start-up assigns them.
 */
#include "processes/InternalFileTools.h"

InternalFileTools::Opener InternalFileTools::view = nullptr;
InternalFileTools::Opener InternalFileTools::edit = nullptr;
