/*
 * Gives every caller the same FindState, built on first use.
 */
#include "find/FindState.h"

FindState& FindState::shared() {
    static FindState state;
    return state;
}
