// How a panel takes part in its layer's visibility: a FULL panel hides the panels
// beneath it except SPECIAL ones; DIALOG panels hide nothing.
#pragma once

enum class PANEL_STYLE { SPECIAL = 0, FULL = 1, DIALOG = 2 };
