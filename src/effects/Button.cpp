/*
 * Fills in the base's pure virtual with an empty action.
 */
#include "effects/Button.h"

void Button::ClickedButton() {}
