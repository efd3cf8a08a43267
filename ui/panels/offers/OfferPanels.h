// Opens the offer popups by class name, for callers below the UI layer (the stage
// controller, the money machine, the in-world zones) and for the main game panel.
#pragma once

namespace offer_panels {

// Registers every offer popup with the progression state's panel road under its class
// name; popups shown through the wait mask open that way, the others directly.
void registerOpeners();

}  // namespace offer_panels
