// Flags of swallowable objects in the donut mode (used by the donut camera and QTE tables).
#pragma once

struct DONUT_FLAG_TYPE {
    static constexpr int Unknow = 0;
    static constexpr int Stage1Tree = 1;
    static constexpr int Stage1TreeFruit = 2;
    static constexpr int Stage1Paper = 3;
    static constexpr int Stage1Birds = 4;
    static constexpr int Stage1Bonfire = 5;
    static constexpr int Stage2Carrot = 10;
    static constexpr int Stage2RabbitInPen = 11;
    static constexpr int Stage2RabbitInHill = 12;
    static constexpr int Stage2RabbitInHill2 = 13;
    static constexpr int Stage2RabbitInHill3 = 14;
    static constexpr int Stage2RabbitInHill4 = 15;
};
