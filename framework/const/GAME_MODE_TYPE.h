// Game-mode numbers (29 modes; 16, 17 and 21 have none). Stored in the save record.
// A stage id is mode * 5000 + n (n from 1); mode N's lock item is "500" + N and its
// unlocking ad point "unlock_game_mode" + N.
#pragma once

struct GAME_MODE_TYPE {
    static constexpr int common = 0;
    static constexpr int HaiDao = 1;
    static constexpr int QinLiang = 2;
    static constexpr int ZhenBao = 3;
    static constexpr int YueYuan = 4;
    static constexpr int YangYang = 5;
    static constexpr int XuanFeng = 6;
    static constexpr int XiChen = 7;
    static constexpr int ZuQiu = 8;
    static constexpr int WuQi = 9;
    static constexpr int XinNian = 10;
    static constexpr int ChengShi = 11;
    static constexpr int JieMi = 12;        // donut puzzle mode
    static constexpr int DuiZhan = 13;      // battle against computer holes
    static constexpr int FishBoss = 14;     // boss fight
    static constexpr int KongLong = 15;
    static constexpr int XiaoRen = 18;      // small-man crowds
    static constexpr int UFO = 19;          // flying saucer
    static constexpr int Summer = 20;
    static constexpr int Army = 22;         // army fight
    static constexpr int Star = 23;
    static constexpr int Verrin = 24;
    static constexpr int LuoBo = 25;
    static constexpr int MainGame = 26;     // keys and prize boxes
    static constexpr int Interstellar = 27;
    static constexpr int NewYearDinner = 28;
    static constexpr int BaYinBuLuKe = 29;
    static constexpr int Concert = 30;
    static constexpr int CoinShoot = 31;    // coin shooter

    // Every mode number, in increasing order.
    static constexpr int all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20,
                                  22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
};
