/*
 * One shared instance, made on first use and kept until exit.
 */
#include "editor/SearchSettings.h"

namespace VNEditor {

SearchSettings& SearchSettings::global() {
    static SearchSettings settings;
    return settings;
}

} // namespace VNEditor
