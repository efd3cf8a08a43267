// The main game panel's context record. The main scene opens the panel without one;
// a given record is kept and not read.
#pragma once

struct PanelGameContext {
    int stageId = 0;
};
