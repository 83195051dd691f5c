#pragma once

#include <QStringList>
#include <array>

// Design geometry of the three chart pictures, in twips of the window's
// client area.  The renderer scales the picture as a whole; the point
// formulas of ProfileLayout work in these units.
namespace ChartGeometry
{

constexpr int StenStep = 617; // twips per sten
constexpr int SecondStep = 400; // twips per second-order point

// Bar profile (Frm2)
constexpr int BarWidth = 10590;
constexpr int BarHeight = 7650;
constexpr int BarLeft = 1005;
constexpr int BarLeftB = 990;
constexpr std::array<int, 11> BarColumns { 1005, 1620, 2235, 2850, 3465, 4095, 4710, 5325, 5940, 6555, 7170 };
constexpr std::array<int, 19> BarRowLines { 1530, 1800, 2070, 2355, 2610, 2895, 3150, 3435, 3690, 3975, 4230, 4545,
    4815, 5130, 5400, 5685, 5985, 6255, 6570 };
constexpr int BarGridBottom = 6625;
constexpr std::array<int, 16> BarTops { 2085, 2340, 2620, 2880, 3160, 3420, 3700, 3960, 4250, 4530, 4830, 5145, 5400,
    5700, 5985, 6240 };

// Line profile (frm3)
constexpr int LineWidth = 10365;
constexpr int LineHeight = 9405;
constexpr int LineOrigin = 2550;
constexpr std::array<int, 11> LineColumns { 2850, 3465, 4080, 4695, 5310, 5940, 6555, 7170, 7785, 8400, 9015 };
constexpr std::array<int, 19> LineRowLines { 1365, 1635, 1905, 2190, 2445, 2730, 2985, 3270, 3525, 3810, 4065, 4380,
    4650, 4965, 5235, 5520, 5820, 6090, 6405 };
constexpr int LineGridBottom = 6460;
constexpr std::array<std::array<int, 2>, 15> LineEnds { { { 2070, 2310 }, { 2310, 2550 }, { 2580, 2820 },
    { 2850, 3090 }, { 3120, 3360 }, { 3390, 3630 }, { 3660, 3975 }, { 3975, 4215 }, { 4245, 4485 }, { 4515, 4755 },
    { 4785, 5025 }, { 5070, 5340 }, { 5370, 5610 }, { 5640, 5955 }, { 5955, 6250 } } };
constexpr int SecondOrigin = 3705;
constexpr int SecondFloor = 4095; // below this a point goes to the left border
constexpr int SecondBorder = 3870;
constexpr std::array<int, 11> SecondColumns { 3900, 4305, 4695, 5100, 5505, 5895, 6300, 6705, 7095, 7500, 7935 };
constexpr std::array<int, 7> SecondRowLines { 6705, 7020, 7290, 7575, 7875, 8145, 8460 };
constexpr int SecondGridBottom = 8475;
constexpr std::array<std::array<int, 2>, 4> SecondEnds { { { 7155, 7425 }, { 7425, 7740 }, { 7740, 8010 },
    { 8010, 8325 } } };
constexpr int SecondValueLeft = 7965;

// Paired profile (Frm4)
constexpr int PairedWidth = 10830;
constexpr int PairedHeight = 9180;
constexpr int PairedOrigin = 2820;
constexpr std::array<int, 11> PairedColumns { 3180, 3795, 4410, 5025, 5640, 6270, 6885, 7500, 8115, 8730, 9345 };
constexpr std::array<int, 19> PairedRowLines { 1140, 1410, 1680, 1970, 2220, 2505, 2760, 3045, 3300, 3585, 3840, 4155,
    4425, 4740, 5010, 5295, 5595, 5865, 6180 };
constexpr int PairedGridBottom = 6235;
constexpr std::array<std::array<int, 2>, 15> PairedEnds1 { { { 1800, 2040 }, { 2085, 2325 }, { 2355, 2595 },
    { 2625, 2865 }, { 2895, 3135 }, { 3165, 3405 }, { 3435, 3750 }, { 3750, 3990 }, { 4020, 4260 }, { 4290, 4530 },
    { 4560, 4800 }, { 4845, 5115 }, { 5145, 5385 }, { 5415, 5730 }, { 5730, 6025 } } };
constexpr std::array<std::array<int, 2>, 15> PairedEnds2 { { { 1845, 2085 }, { 2115, 2355 }, { 2385, 2625 },
    { 2655, 2895 }, { 2925, 3165 }, { 3195, 3435 }, { 3465, 3780 }, { 3780, 4020 }, { 4050, 4290 }, { 4320, 4560 },
    { 4590, 4830 }, { 4875, 5145 }, { 5175, 5415 }, { 5445, 5760 }, { 5760, 6055 } } };
constexpr int PairedSecondOrigin = 4050;
constexpr int PairedSecondBorder = 4275;
constexpr std::array<int, 11> PairedSecondColumns { 4260, 4660, 5060, 5460, 5860, 6260, 6660, 7060, 7460, 7860, 8295 };
constexpr std::array<int, 7> PairedSecondRowLines { 6525, 6840, 7110, 7395, 7695, 7965, 8280 };
constexpr int PairedSecondGridBottom = 8295;
constexpr std::array<std::array<int, 2>, 4> PairedSecondEnds1 { { { 7005, 7245 }, { 7245, 7530 }, { 7560, 7800 },
    { 7830, 8145 } } };
constexpr std::array<std::array<int, 2>, 4> PairedSecondEnds2 { { { 7005, 7245 }, { 7275, 7560 }, { 7590, 7830 },
    { 7860, 8175 } } };

// The paired chart's key under its second-order chart (left of the buttons).
constexpr int PairedKeyTop = 8400;
constexpr int PairedKeyRow = 330;
constexpr int PairedKeyLeft = 300;
constexpr int PairedKeySampleRight = 5100;

constexpr int FactorCount = 16;
constexpr int SecondOrderCount = 5;

// "A" … "Q4"
const QStringList &factorLetters();
// The pole caption written beside each factor row.
const QStringList &poleCaptions();
// Low and high captions of the five second-order rows.
const QStringList &secondOrderLow();
const QStringList &secondOrderHigh();

} // namespace ChartGeometry
