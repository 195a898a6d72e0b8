#pragma once

// The colour setup dialog: edits the 18 colour classes in place. Returns 0
// when accepted (the "Menu Quick Key" class then keeps only its foreground,
// on black) and -1 on Esc or Cancel, with every class put back as it was.
// The caller redraws the screen with the new colours.
int colourSetupDialog();
