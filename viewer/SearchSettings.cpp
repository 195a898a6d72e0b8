#include "viewer/SearchSettings.h"

// One instance, made on first use, lasts the whole run.
SearchSettings& SearchSettings::shared() {
    static SearchSettings settings;
    return settings;
}
