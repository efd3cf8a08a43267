// The exported nodes of the main game panel ("ui://pgame/PanelGame"): one line per
// node, X(kind, field, prefix), the node being named prefix + "_" + field. PanelGame
// declares one field per line and binds them all in getExportNodeNames.
//
// Kinds: Button, Text, Group, Com (any component), Image, Graph, Progress, List,
// Scale (a button that gets a ScaleButton), and Widget (a component built from a widget
// item of another screen's package; until that widget class is bound in the Factory
// the plain component is accepted).
#pragma once

// Indexes 0 to 31 each have one entry, and 0, 13, 14 and 26 have a second one with the suffix
// _top, which is a separate field and a separate node. All of them are of kind Button with the
// upper-case prefix, so X(Button, buttonStartMode13_top, CC) stands for the node
// "CC_buttonStartMode13_top". The list takes X as a parameter because PANEL_GAME_NODES expands it
// with its own X, which makes these buttons ordinary entries of the full list. A new line needs
// the trailing backslash, except the last one, or the macro ends early.
#define PANEL_GAME_MODE_BUTTONS(X)                                                                          \
    X(Button, buttonStartMode0, CC) X(Button, buttonStartMode1, CC) X(Button, buttonStartMode2, CC)          \
    X(Button, buttonStartMode3, CC) X(Button, buttonStartMode4, CC) X(Button, buttonStartMode5, CC)          \
    X(Button, buttonStartMode6, CC) X(Button, buttonStartMode7, CC) X(Button, buttonStartMode8, CC)          \
    X(Button, buttonStartMode9, CC) X(Button, buttonStartMode10, CC) X(Button, buttonStartMode11, CC)        \
    X(Button, buttonStartMode12, CC) X(Button, buttonStartMode13, CC) X(Button, buttonStartMode14, CC)       \
    X(Button, buttonStartMode15, CC) X(Button, buttonStartMode16, CC) X(Button, buttonStartMode17, CC)       \
    X(Button, buttonStartMode18, CC) X(Button, buttonStartMode19, CC) X(Button, buttonStartMode20, CC)       \
    X(Button, buttonStartMode21, CC) X(Button, buttonStartMode22, CC) X(Button, buttonStartMode23, CC)       \
    X(Button, buttonStartMode24, CC) X(Button, buttonStartMode25, CC) X(Button, buttonStartMode26, CC)       \
    X(Button, buttonStartMode27, CC) X(Button, buttonStartMode28, CC) X(Button, buttonStartMode29, CC)       \
    X(Button, buttonStartMode30, CC) X(Button, buttonStartMode31, CC)                                        \
    X(Button, buttonStartMode13_top, CC) X(Button, buttonStartMode14_top, CC)                                \
    X(Button, buttonStartMode26_top, CC) X(Button, buttonStartMode0_top, CC)

// The field name does two jobs, as C++ identifier and as the tail of the node name, so respelling
// one here, even labelLevelUpTImer or lableDuiZhanLeftTime, also changes the node that is looked
// up. The prefix is case-sensitive: labelStage is "cc_labelStage", buttonSetting is
// "CC_buttonSetting". The kind decides the type, not the name: graphContinue is a Com and
// comFightBossHpProgress a Progress. A field may appear once, since a repeat would declare the
// member twice. Notes between entries must be block comments, because a line comment would swallow
// the spliced lines after it.
#define PANEL_GAME_NODES(X)                                                                                  \
    /* counters and title bar */                                                                             \
    X(Widget, LRT_comMoney, cc) X(Widget, LRT_comDiamond, cc) X(Widget, LRT_comMode18Score, cc)             \
    X(Widget, LRT_comMode19Score, cc) X(Group, groupTitleBar, cc) X(Text, labelStage, cc)                   \
    X(Progress, progressBarEated, cc) X(Com, comCurEnergy, cc) X(Text, labelCurEnergy, cc)                  \
    X(Com, comMaxEnergy, cc) X(Text, labelMaxEnergy, cc) X(Widget, comMode18Exp, cc)                        \
    X(Widget, comMode19Exp, cc) X(Widget, comMode19Energy, cc) X(Com, comMoneyTip, cc)                      \
    X(Com, comDiamondTip, cc)                                                                                \
    /* start page, mode choice and continuation */                                                          \
    X(Widget, joystick, cc) X(Button, buttonStartGame, cc) X(Com, graphContinue, cc)                        \
    X(Button, buttonContinueGame, CC) X(Button, buttonLeftModeChange, CC) X(Button, buttonMoreMode, cc)     \
    X(Com, comModeBtns, cc) X(List, btnModeList, cc) X(List, topBtnModeList, CC)                            \
    PANEL_GAME_MODE_BUTTONS(X)                                                                               \
    X(Button, buttonResetStage, cc) X(Button, buttonChangeScaleView, CC) X(Button, buttonSkin, CC)          \
    /* upgrade component */                                                                                  \
    X(Com, comUpgrade, cc)                                                                                   \
    X(Scale, buttonLvupSpeed, cc) X(Text, labelCostSpeed, cc) X(Text, labelLevelSpeed, cc)                  \
    X(Group, groupAdSpeed, cc) X(Group, groupCostSpeed, cc)                                                  \
    X(Scale, buttonLvupRadius, cc) X(Text, labelAdRadius, cc) X(Text, labelCostRadius, cc)                  \
    X(Text, labelLevelRadius, cc) X(Group, groupAdRadius, cc) X(Group, groupCostRadius, cc)                 \
    X(Scale, buttonLvupCapacity, cc) X(Text, labelCostCapacity, cc) X(Text, labelLevelCapacity, cc)         \
    X(Group, groupAdCapacity, cc) X(Group, groupCostCapacity, cc)                                            \
    X(Scale, buttonLvupTimer, cc) X(Text, labelAdTimer, cc) X(Text, labelCostTimer, cc)                     \
    X(Text, labelLevelUpTImer, cc) X(Group, groupAdTimer, cc) X(Group, groupCostTimer, cc)                  \
    X(Scale, buttonLvupPower, cc) X(Image, spriteLvUpPowerIcon, cc)                                          \
    X(Image, spriteLvUpPowerIconNewYearDinner, cc) X(Text, labelAdPower, cc) X(Text, labelCostPower, cc)    \
    X(Text, labelLevelPower, cc) X(Text, labelLevelPowerName, cc) X(Group, groupAdPower, cc)                \
    X(Group, groupCostPower, cc)                                                                             \
    /* shooter controls */                                                                                   \
    X(Com, comShootCoinTip, cc)                                                                              \
    X(Scale, buttonShootAddUnit, cc) X(Text, labelAdShootAddUnit, cc) X(Text, labelCostShootAddUnit, cc)    \
    X(Text, labelLevelUpShootAddUnit, cc) X(Group, groupAdShootAddUnit, cc)                                  \
    X(Group, groupCostShootAddUnit, cc)                                                                      \
    X(Scale, buttonShootMergeUnit, cc) X(Text, labelAdShootMergeUnit, cc)                                    \
    X(Text, labelCostShootMergeUnit, cc) X(Text, labelLevelUpShootMergeUnit, cc)                             \
    X(Group, groupAdShootMergeUnit, cc) X(Group, groupCostShootMergeUnit, cc)                                \
    X(Scale, buttonShootFasterUnit, cc) X(Text, labelAdShootFasterUnit, cc)                                  \
    X(Text, labelCostShootFasterUnit, cc) X(Text, labelLevelUpShootFasterUnit, cc)                           \
    X(Text, labelInfoShootFasterUnit, cc) X(Group, groupAdShootFasterUnit, cc)                               \
    X(Group, groupCostShootFasterUnit, cc)                                                                   \
    X(Scale, buttonShootBiggerUnit, cc) X(Text, labelAdShootBiggerUnit, cc)                                  \
    X(Text, labelCostShootBiggerUnit, cc) X(Text, labelLevelUpShootBiggerUnit, cc)                           \
    X(Text, labelInfoShootBiggerUnit, cc) X(Group, groupAdShootBiggerUnit, cc)                               \
    X(Group, groupCostShootBiggerUnit, cc)                                                                   \
    X(Button, buttonShootAutoPressSpeed, cc) X(Group, groupLongPressAutoSpeed, cc)                          \
    /* rewarded-ad buttons */                                                                                \
    X(Button, buttonInfiniteCapacityAd, CC) X(Button, buttonCapacityAd, CC) X(Button, buttonHoleScaleAd, CC) \
    X(Button, buttonHoleUpSell, CC) X(Button, buttonAdAddTime, CC) X(Button, buttonAdAddSpeed, cc)          \
    X(Button, buttonHaveAttractAd, CC) X(Button, buttonSuperDoubleMode19, CC)                                \
    X(Button, buttonAdStartStronger, cc) X(Button, buttonAdAddScaleLv5, cc)                                  \
    X(Button, buttonAdAddSpeedLv10, cc) X(Button, buttonAdPrizeBox, cc) X(Button, buttonXiFuAd, CC)        \
    X(Button, buttonMode18AddSpeedAd, CC)                                                                    \
    /* boss-fight controls */                                                                                \
    X(Com, comFishBossInfo, cc) X(Com, comFishBossAttack, cc) X(Image, imageFightFishGuide, cc)             \
    X(Button, buttonAttackFishBoss1, cc) X(Button, buttonAttackFishBoss2, cc)                                \
    X(Button, buttonAttackFishBoss3, cc) X(Button, buttonAttackFishBoss4, cc)                                \
    X(Button, buttonAdAttackFishBoss, cc) X(Progress, comFightBossHpProgress, cc)                            \
    X(Com, comFishBossAttackTip, cc) X(Graph, graphFishBossAttackTipReferPos, cc)                            \
    X(Button, buttonShowFightStart, CC) X(Com, comClickShootTip, cc) X(Button, buttonAttackVerrin, CC)      \
    X(Button, buttonAttackNewYearDinner, CC) X(Com, comVerrinResultTip, cc)                                  \
    X(Text, labelClickShootTipNewYearDinner, CC) X(Com, comMainGameCountDown, cc)                            \
    X(Com, comAttemptInfo, cc) X(Text, labelAttemptCount, cc)                                                \
    /* other mode displays */                                                                                \
    X(Com, comRankTip, cc) X(Text, lableDuiZhanLeftTime, cc) X(Text, labelDuiZhanKillEnemyCount, cc)        \
    X(Text, labelDuiZhanStargeCondition, cc) X(Com, comSmallManLeftTime, cc)                                 \
    X(Text, lableSmallManLeftTime, cc) X(Com, comDonutCollectTip, cc)                                        \
    /* chest and channel buttons */                                                                          \
    X(Button, buttonSilverChest, cc) X(Button, buttonGoldChest, cc) X(Button, buttonDiamondChest, cc)       \
    X(Button, buttonSign, cc) X(Button, buttonVipGift, cc) X(Button, buttonInviteReward, CC)                \
    X(Button, buttonLaunchReward, CC) X(Button, buttonRewardJump, CC) X(Com, comJumpSingle, CC)             \
    X(Button, buttonSetting, CC) X(Button, buttonAddDesktop, CC) X(Button, buttonPrivacy, CC)               \
    X(Button, buttonLeisure, CC) X(Button, buttonShare, CC) X(Button, buttonVideoShare, CC)                 \
    X(Button, buttonDouyinFollow, cc) X(Button, buttonRank, cc)                                              \
    /* guide and layout */                                                                                   \
    X(Com, comGuide, cc) X(Com, comGuideMask, cc) X(Graph, graphGuideHole, cc) X(Com, comHandClick, cc)     \
    X(Group, groupBtnRight, cc) X(Group, groupBtnLeft, cc)
