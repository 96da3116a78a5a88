/*
 * Exercises the excursion table that a ResultsCalculation builds from a MainState. Load puts a
 * point series and its statistics into the state, Calculate sets the start- and end-value
 * checkboxes and runs Button1Click, and RowAt and Rows read the result grid back as text. The
 * tests check several results: the six columns (day, then two clock and value pairs, then
 * amplitude), the PeakFirst flag and the headers it picks, the mean amplitude in ce_ZELK, and the
 * row counters. Helpers such as ValueText, IndexToClockText and the marker scans are also called
 * directly. The last test runs the calculation on fields of its own and compares them with the
 * window state.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "calc/Calculation.h"
#include "calc/Series.h"
#include "data/Errors.h"
#include "windowlogic/StateCalculation.h"
#include "windowlogic/StatisticsDisplay.h"

namespace zelk {
namespace {

using Row = std::array<std::string, 6>;

// Expected text of a data row that the calculation left empty: a default array holds six empty
// strings.
const Row kEmptyRow{};

// Mean 94.5 / 12 = 7.875. It rises from 6.0 to 10.5 (indices 0 to 3), falls to 5.5 (index 6), then
// rises to 9.0 (index 10) before easing to 8.5.
const std::vector<float> kWorkedExample = {6.0f, 7.5f, 9.0f, 10.5f, 9.5f, 7.0f, 5.5f, 6.0f, 7.5f, 8.5f, 9.0f, 8.5f};
// The worked example upside down: a fall from 10.0 to 5.5 (index 3), a rise to 10.5 (index 6) and
// a fall to 7.0 (index 10), so its excursions come peak first.
const std::vector<float> kMirrored = {10.0f, 8.5f, 7.0f, 5.5f, 6.5f, 9.0f, 10.5f, 10.0f, 8.5f, 7.5f, 7.0f, 7.5f};

// The main window's state with a German text table and a series set point by point.
class CalculationTest : public ::testing::Test {
protected:
    // Tests start with a point as decimal separator; a test that needs a comma calls UseLocale
    // again.
    CalculationTest() { UseLocale('.'); }

    void UseLocale(char separator) {
        // A comma picks the German locale and anything else the US English one; the separator
        // itself is passed on as given.
        s_.locale = LocaleInfo::FromId(separator == ',' ? kLocaleGerman : kLocaleUsEnglish, separator);
    }

    void SetUp() override {
        // With StartHour 8, index 0 shows as 08:00 in the clock columns.
        s_.texts = GermanTexts();
        s_.Sprache = "de";
        s_.StartHour = 8;
        s_.YScale = 8.0f;
        const TextTable& t = s_.texts;
        // Writes the header row (row 0) before any calculation, so the tests can see which header
        // texts the calculation puts in columns 2 and 4.
        for (const auto& [c, text] :
             {std::pair{0, t.DayHeader}, std::pair{1, t.TimeHeader}, std::pair{2, t.PeakHeader},
              std::pair{3, t.TimeHeader}, std::pair{4, t.NadirHeader}, std::pair{5, t.AmplitudeHeader}})
            s_.csg_Berechnung.SetCell(c, 0, text);
    }

    // Values from index 0 on; every later point has no value. Mean and deviation
    // are those of the series unless `sd` is given.
    void Load(const std::vector<float>& values, int HighIndex = kHighIndex15, float sd = -1.0f) {
        DisplaySeries& se = s_.series;
        se.HighIndex = HighIndex;
        // Clears every point first, so values from an earlier Load never remain beyond the new
        // series.
        se.PointValue.fill(0.0f);
        for (size_t i = 0; i < values.size(); ++i) se.PointValue[i] = values[i];
        float sum = 0.0f;
        int n = 0;
        // Zero marks a point without a value, so only positive values enter the mean: {10, 0, 4}
        // gives 7, not 4.67.
        for (float v : values)
            if (v > 0.0f) {
                sum += v;
                ++n;
            }
        se.MeanGlucose = n > 0 ? sum / static_cast<float>(n) : 0.0f;
        // A negative sd means none was given; the deviation is then computed from the series.
        se.SdGlucose = sd >= 0.0f ? sd : SeriesStdDev(se);
        // Refreshes the statistics texts so they match the new series and the current display
        // unit.
        ShowStatistics(s_);
    }

    // Values at given indices, the rest without a value.
    void LoadAt(const std::vector<std::pair<int, float>>& points, int HighIndex, float sd) {
        // Indices 0 through HighIndex, all without a value (zero) until the given points are
        // written in.
        std::vector<float> values(static_cast<size_t>(HighIndex) + 1, 0.0f);
        for (const auto& [i, v] : points) values[static_cast<size_t>(i)] = v;
        Load(values, HighIndex, sd);
    }

    void Calculate(bool start = true, bool end = true) {
        // Button1Click reads the two checkboxes from the state, so they are set before the
        // calculation is made.
        s_.cb_Startwert = start;
        s_.cb_Endwert = end;
        ResultsCalculation calculation = CalculationOn(s_, hooks_);
        calculation.Button1Click();
    }

    Row RowAt(int r) const {
        Row row;
        for (int c = 0; c < 6; ++c) row[static_cast<size_t>(c)] = s_.csg_Berechnung.Cell(c, r);
        return row;
    }

    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        // Row 0 holds the headers, so data rows start at 1 and the result has RowCount() - 1
        // entries.
        for (int r = 1; r < s_.csg_Berechnung.RowCount(); ++r) rows.push_back(RowAt(r));
        return rows;
    }

    std::string Header(int c) const { return s_.csg_Berechnung.Cell(c, 0); }

    // Window state that feeds the calculation and also receives its grid, flags and counters.
    MainState s_;
    // Hooks handed to each calculation; a test may set processEvents to act while the calculation
    // waits.
    WindowHooks hooks_;
};

// ---- The worked example ------------------------------------------------------------

TEST_F(CalculationTest, WorkedExampleInMmol) {
    Load(kWorkedExample);
    EXPECT_EQ(s_.series.MeanGlucose, 7.875f);
    EXPECT_NEAR(s_.series.SdGlucose, 1.488f, 0.0005f);
    Calculate();
    // The series starts with a rise, so each row runs from nadir to peak and the headers follow
    // that order.
    EXPECT_FALSE(s_.PeakFirst);
    EXPECT_EQ(Header(2), "BG Nadir");
    EXPECT_EQ(Header(4), "BG Peak");
    EXPECT_EQ(Header(0), "Tag");
    // With 15-minute points, index 3 is 08:45 and index 10 is 10:30. The other two data rows of
    // the five-row grid stay empty.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "08:00", " 6.0", "08:45", "10.5", " 4.5"},
                                        {"1", "09:30", " 5.5", "10:30", " 9.0", " 3.5"},
                                        kEmptyRow,
                                        kEmptyRow}));
    // The mean amplitude: (4.5 + 3.5) / 2 = 4.0.
    EXPECT_EQ(s_.ce_ZELK.Text, "4.0");
    EXPECT_EQ(s_.PeakRows, 2);
    EXPECT_EQ(s_.NadirRows, 2);
    EXPECT_EQ(s_.FirstRowIndex, 0);
}

TEST_F(CalculationTest, WorkedExampleEndValueCut) {
    Load(kWorkedExample);
    // Without the end value the last row, 5.5 up to 9.0, is dropped. The grid shrinks to the
    // header plus one row, and the index is 4.5 alone.
    Calculate(true, false);
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 2);
    EXPECT_EQ(RowAt(1), (Row{"1", "08:00", " 6.0", "08:45", "10.5", " 4.5"}));
    EXPECT_EQ(s_.ce_ZELK.Text, "4.5");
    EXPECT_EQ(Header(2), "BG Nadir");
}

TEST_F(CalculationTest, WorkedExampleInMgPerDl) {
    // Display unit 1 shows 18 times the value as a whole number: 7.875 gives 141.75, shown as 142,
    // and 1.488 gives 26.8, shown as 27.
    s_.rg_Anzeige = 1;
    Load(kWorkedExample);
    EXPECT_EQ(s_.ce_Mittelwert.Text, "142");
    EXPECT_EQ(s_.ce_StdAbw.Text, "27");
    Calculate();
    // 6.0, 10.5, 5.5 and 9.0 become 108, 189, 99 and 162; the amplitudes 81 and 63 average to 72.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "08:00", " 108", "08:45", " 189", "  81"},
                                        {"1", "09:30", "  99", "10:30", " 162", "  63"},
                                        kEmptyRow,
                                        kEmptyRow}));
    EXPECT_EQ(s_.ce_ZELK.Text, "72");
}

TEST_F(CalculationTest, WorkedExampleWithoutStartValue) {
    Load(kWorkedExample);
    // Without the start value the opening rise is not a row, so the series now counts as peak
    // first.
    Calculate(false, true);
    EXPECT_TRUE(s_.PeakFirst);
    EXPECT_EQ(Header(2), "BG Peak");
    EXPECT_EQ(Header(4), "BG Nadir");
    // The rise from the start has no row; the fall from 10.5 to 5.5 has.
    EXPECT_EQ(Rows(),
              (std::vector<Row>{{"1", "08:45", "10.5", "09:30", " 5.5", " 5.0"}, kEmptyRow, kEmptyRow, kEmptyRow}));
    EXPECT_EQ(s_.ce_ZELK.Text, "5.0");
    // Its nadir (index 6) lies before the last excursion from the end (index 8).
    Calculate(false, false);
    // Because that nadir lies before the last excursion, the row stays and the grid keeps its five
    // rows.
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 5);
    EXPECT_EQ(s_.ce_ZELK.Text, "5.0");
}

TEST_F(CalculationTest, MirroredSeriesStartsWithAFall) {
    Load(kMirrored);
    Calculate();
    EXPECT_TRUE(s_.PeakFirst);
    EXPECT_EQ(Header(2), "BG Peak");
    EXPECT_EQ(Header(4), "BG Nadir");
    // The falls are 10.0 to 5.5 and 10.5 to 7.0; their mean (4.5 + 3.5) / 2 = 4.0 matches the
    // upright series.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "08:00", "10.0", "08:45", " 5.5", " 4.5"},
                                        {"1", "09:30", "10.5", "10:30", " 7.0", " 3.5"},
                                        kEmptyRow,
                                        kEmptyRow}));
    EXPECT_EQ(s_.ce_ZELK.Text, "4.0");
    // Leaving out the end value removes the second fall, just as it removed the second rise of the
    // upright series.
    Calculate(true, false);
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 2);
    EXPECT_EQ(s_.ce_ZELK.Text, "4.5");
}

TEST_F(CalculationTest, SameResultWhateverWasCalculatedBefore) {
    Load(kWorkedExample);
    Calculate();
    // A different series with other options runs in between. The rows must come out the same
    // afterwards, and again on a plain repeat, so nothing from one calculation carries into the
    // next.
    const std::vector<Row> first = Rows();
    Load(kMirrored);
    Calculate(false, false);
    Load(kWorkedExample);
    Calculate();
    EXPECT_EQ(Rows(), first);
    EXPECT_EQ(s_.ce_ZELK.Text, "4.0");
    Calculate();
    EXPECT_EQ(Rows(), first);
}

// ---- Number texts -------------------------------------------------------------------

TEST_F(CalculationTest, AmplitudesAreFormedFromTheShownTexts) {
    // 10.46 shows as 10.5 and 6.04 as 6.0: the amplitude is 4.5, not 4.4.
    LoadAt({{0, 10.46f}, {1, 6.04f}}, kHighIndex15, 1.0f);
    Calculate();
    // Here the peak comes first, so the earlier clock, 08:00, is in column 1 and index 1 (08:15)
    // is in column 3.
    EXPECT_EQ(RowAt(1), (Row{"1", "08:00", "10.5", "08:15", " 6.0", " 4.5"}));
    EXPECT_EQ(s_.ce_ZELK.Text, "4.5");
}

TEST_F(CalculationTest, IndexHalfwayRoundsAwayFromZero) {
    // Falls of 4.5 and 4.0: the index 4.25 shows as 4.3; in mg/dL 81 and 72 give 76.5, shown as 77.
    LoadAt({{0, 10.0f}, {1, 5.5f}, {2, 9.5f}, {3, 5.5f}}, kHighIndex15, 1.0f);
    Calculate();
    EXPECT_EQ(Rows()[1], (Row{"1", "08:30", " 9.5", "08:45", " 5.5", " 4.0"}));
    EXPECT_EQ(s_.ce_ZELK.Text, "4.3");
    s_.rg_Anzeige = 1;
    // Refreshes the statistics texts for the new unit before the next calculation.
    ShowStatistics(s_);
    Calculate();
    EXPECT_EQ(Rows()[0][5], "  81");
    EXPECT_EQ(Rows()[1][5], "  72");
    EXPECT_EQ(s_.ce_ZELK.Text, "77");
}

TEST_F(CalculationTest, ValueTexts) {
    const ResultsCalculation calc = CalculationOn(s_, hooks_);
    // A value becomes four characters with one decimal, padded on the left; 0.25 is exact in float
    // and rounds away from zero to 0.3.
    EXPECT_EQ(calc.ValueText(0.25f), " 0.3");
    EXPECT_EQ(calc.ValueText(0.05f), " 0.1");  // 0.05f lies just above 0.05
    EXPECT_EQ(calc.ValueText(0.35f), " 0.3");  // 0.35f lies just below 0.35
    EXPECT_EQ(calc.ValueText(30.0f), "30.0");
    s_.rg_Anzeige = 1;
    // In mg/dL the value is multiplied by 18 and rounded to a whole number, still four characters
    // wide.
    EXPECT_EQ(calc.ValueText(7.25f), " 131");  // 130.5
    // 18 x 3.58333325f is 64.4999986 in extended precision; a single-precision product would be 64.5.
    EXPECT_EQ(calc.ValueText(std::bit_cast<float>(0x40655555u)), "  64");
    EXPECT_EQ(calc.ValueText(30.0f), " 540");
    EXPECT_EQ(calc.AmplitudeText(81.0f), "  81");
    // Halves round away from zero for negative values too, so -2.5 gives -3.
    EXPECT_EQ(calc.AmplitudeText(-2.5f), "  -3");
    s_.rg_Anzeige = 0;
    UseLocale(',');
    // Under a comma locale the separator in the text follows it; 4.25 still rounds up to 4.3.
    EXPECT_EQ(calc.ValueText(10.5f), "10,5");
    EXPECT_EQ(calc.AmplitudeText(4.25f), " 4,3");
}

// ---- Day column and clock texts ---------------------------------------------------------

// Falls at p1 and p2 (10.0 to 4.0), with T = HighIndex div 3.
std::vector<std::pair<int, float>> TwoFalls(int p1, int p2) {
    // Each fall drops 6.0 over three steps, from p to p + 3.
    return {{p1, 10.0f}, {p1 + 3, 4.0f}, {p2, 10.0f}, {p2 + 3, 4.0f}};
}

TEST_F(CalculationTest, DayColumnFifteenMinutePoints) {
    // Peaks at 94 and 189 give days 1 and 2. Moving each by one index, to 95 and 190, moves both
    // rows a day on, which fixes where the day column changes.
    LoadAt(TwoFalls(94, 189), kHighIndex15, 1.0f);
    Calculate();
    ASSERT_TRUE(s_.PeakFirst);
    EXPECT_EQ(RowAt(1)[0], "1");
    EXPECT_EQ(RowAt(2)[0], "2");
    LoadAt(TwoFalls(95, 190), kHighIndex15, 1.0f);
    Calculate();
    EXPECT_EQ(RowAt(1)[0], "2");
    EXPECT_EQ(RowAt(2)[0], "3");
    EXPECT_EQ(RowAt(2)[1], "07:30");  // index 190 with StartHour 8
}

TEST_F(CalculationTest, DayColumnFiveMinutePoints) {
    // The same boundaries for 5-minute points: 286 and 573 stay in days 1 and 2, while 287 and 574
    // move to days 2 and 3.
    LoadAt(TwoFalls(286, 573), kHighIndex5, 1.0f);
    Calculate();
    EXPECT_EQ(RowAt(1)[0], "1");
    EXPECT_EQ(RowAt(2)[0], "2");
    // Index 286 is 1430 minutes, 23:50 after 08:00, which wraps to 07:50.
    EXPECT_EQ(RowAt(1)[1], "07:50");
    LoadAt(TwoFalls(287, 574), kHighIndex5, 1.0f);
    Calculate();
    EXPECT_EQ(RowAt(1)[0], "2");
    EXPECT_EQ(RowAt(2)[0], "3");
    // 577 × 5 = 2885 minutes, two days and five minutes after 08:00.
    EXPECT_EQ(RowAt(2)[3], "08:05");  // completed nadir at 577
}

TEST_F(CalculationTest, CompletedLastPeakFollowsTheDayRule) {
    // Rise first: nadir rows at 0 and 20, peak row at 10; the last peak is completed.
    for (const auto& [late, day] : {std::pair{94, "1"}, std::pair{95, "2"}, std::pair{190, "3"}}) {
        // The point at `late` is the highest after the last marker, so it becomes the completed
        // peak of row 2, whose nadir is the 4.0 at index 20.
        LoadAt({{0, 5.0f}, {10, 10.0f}, {20, 4.0f}, {30, 9.0f}, {late, 9.5f}}, kHighIndex15, 1.0f);
        Calculate();
        ASSERT_FALSE(s_.PeakFirst);
        // The nadir lies at index 20, yet the day follows the completed peak: late 94, 95 and 190
        // give days 1, 2 and 3.
        EXPECT_EQ(RowAt(2)[0], day) << late;
        EXPECT_EQ(RowAt(2)[4], " 9.5") << late;
        EXPECT_EQ(s_.PeakRows, 2);
        EXPECT_EQ(s_.NadirRows, 2);
    }
}

TEST_F(CalculationTest, ClockTexts) {
    s_.series.HighIndex = kHighIndex15;
    const ResultsCalculation calc = CalculationOn(s_, hooks_);
    EXPECT_EQ(calc.IndexToClockText(0), "08:00");
    // Ten 15-minute steps are 150 minutes: 08:00 plus 2:30.
    EXPECT_EQ(calc.IndexToClockText(10), "10:30");
    s_.StartHour = 19;
    // 20 steps after 19:00 reach 24:00, which wraps to 00:00; 96 steps make a full day.
    EXPECT_EQ(calc.IndexToClockText(20), "00:00");
    EXPECT_EQ(calc.IndexToClockText(96), "19:00");
    EXPECT_EQ(calc.IndexToClockText(287), "18:45");
    s_.series.HighIndex = kHighIndex5;
    s_.StartHour = 8;
    // With kHighIndex5 a step is 5 minutes: 13 × 5 = 65 minutes after 08:00.
    EXPECT_EQ(calc.IndexToClockText(13), "09:05");
    s_.StartHour = 23;
    // 863 × 5 = 4315 minutes, 71:55 after 23:00; taken modulo 24 hours this gives 22:55.
    EXPECT_EQ(calc.IndexToClockText(863), "22:55");
    s_.series.HighIndex = 288;  // any other series counts 15-minute steps
    // 13 × 15 = 195 minutes after 23:00 is 26:15, shown as 02:15.
    EXPECT_EQ(calc.IndexToClockText(13), "02:15");
}

TEST_F(CalculationTest, ClockWrapsInTheTable) {
    s_.StartHour = 19;
    // Falls from index 20 (00:00) to 22 (00:30) and from 100 to 101. 100 steps are 25 hours, so
    // 19:00 plus 25:00 wraps to 20:00.
    LoadAt({{20, 10.0f}, {22, 4.0f}, {100, 10.0f}, {101, 4.0f}}, kHighIndex15, 1.0f);
    Calculate();
    EXPECT_EQ(RowAt(1)[1], "00:00");
    EXPECT_EQ(RowAt(1)[3], "00:30");
    EXPECT_EQ(RowAt(2)[1], "20:00");
    // The day does not change at midnight on the clock: the row at 00:00 is day 1 and the later
    // one at 20:00 is day 2.
    EXPECT_EQ(RowAt(2)[0], "2");
}

// ---- Passes and completions -----------------------------------------------------------------

TEST_F(CalculationTest, SecondPassTurningPointBeforeRowOneIsPassedOver) {
    // Without the start value the first rise is not counted (PeakFirst), but the
    // markers from b0 on begin with a rise at index 2, before the peak at 3.
    LoadAt({{0, 5.0f}, {1, 8.0f}, {2, 7.0f}, {3, 10.0f}, {4, 4.0f}}, kHighIndex15, 2.0f);
    Calculate(false, true);
    ASSERT_TRUE(s_.PeakFirst);
    // Peak 10.0 at index 3 (08:45) falls to 4.0 at index 4 (09:00).
    EXPECT_EQ(RowAt(1), (Row{"1", "08:45", "10.0", "09:00", " 4.0", " 6.0"}));
    EXPECT_EQ(RowAt(2), kEmptyRow);
    EXPECT_EQ(s_.ce_ZELK.Text, "6.0");

    // With a later rise the next nadir takes row 1 again.
    LoadAt({{0, 5.0f}, {1, 8.0f}, {2, 7.0f}, {3, 10.0f}, {4, 4.0f}, {5, 9.0f}}, kHighIndex15, 2.0f);
    Calculate(false, true);
    EXPECT_EQ(RowAt(1), (Row{"1", "08:45", "10.0", "09:00", " 4.0", " 6.0"}));
    // Row 1 is unchanged, and the counters show one peak row and one nadir row.
    EXPECT_EQ(s_.PeakRows, 1);
    EXPECT_EQ(s_.NadirRows, 1);
}

TEST_F(CalculationTest, FirstPassWithoutTurningPointIsCompleted) {
    // PeakFirst without any fall marker: the completed peak lies after the nadir.
    LoadAt({{0, 5.0f}, {1, 8.0f}, {2, 7.0f}, {3, 10.0f}}, kHighIndex15, 2.0f);
    Calculate(false, true);
    ASSERT_TRUE(s_.PeakFirst);
    // The nadir 7.0 at index 2 (08:30) sits before the peak at index 3, but the columns keep the
    // peak-first order; 10.0 - 7.0 = 3.0.
    EXPECT_EQ(RowAt(1), (Row{"1", "08:45", "10.0", "08:30", " 7.0", " 3.0"}));
    EXPECT_EQ(s_.ce_ZELK.Text, "3.0");
}

TEST_F(CalculationTest, CompletionsTakeTheEarliestOfEqualExtremes) {
    // Last nadir: the lowest value after the last marker, the first of equal minima.
    LoadAt({{0, 10.0f}, {1, 4.0f}, {2, 10.0f}, {3, 6.0f}, {4, 5.0f}, {5, 0.0f}, {6, 5.0f}, {7, 5.5f}}, kHighIndex15,
           1.0f);
    Calculate();
    ASSERT_TRUE(s_.PeakFirst);
    // Minima of 5.0 lie at indices 4 and 6, and index 5 has no value. The row takes index 4
    // (09:00) against the peak 10.0 at index 2.
    EXPECT_EQ(RowAt(2), (Row{"1", "08:30", "10.0", "09:00", " 5.0", " 5.0"}));
    // Last peak: the first of equal maxima.
    LoadAt({{0, 4.0f}, {1, 10.0f}, {2, 4.0f}, {3, 8.0f}, {4, 9.0f}, {5, 9.0f}}, kHighIndex15, 1.0f);
    Calculate();
    ASSERT_FALSE(s_.PeakFirst);
    // The maxima of 9.0 lie at indices 4 and 5; the row takes index 4, which is 09:00.
    EXPECT_EQ(RowAt(2), (Row{"1", "08:30", " 4.0", "09:00", " 9.0", " 5.0"}));
}

TEST_F(CalculationTest, LastMarkerIndex) {
    LoadAt({{3, 5.0f}, {4, 9.0f}}, kHighIndex15, 1.0f);
    const ResultsCalculation calc = CalculationOn(s_, hooks_);
    // Zeroes the differences so that only the markers set below count.
    s_.series.PointDiff.fill(0.0f);
    EXPECT_EQ(calc.LastMarkerIndex(kHighIndex15), 3);  // no marker: the first value
    s_.series.PointDiff[2] = 1.0f;                     // not above the deviation
    s_.series.PointDiff[7] = -1.5f;
    s_.series.PointDiff[9] = 1.5f;
    // The result is the last index up to the limit whose difference exceeds the deviation in size,
    // with either sign: 9 overall, and 7 with limit 8.
    EXPECT_EQ(calc.LastMarkerIndex(kHighIndex15), 9);
    EXPECT_EQ(calc.LastMarkerIndex(8), 7);
    LoadAt({}, kHighIndex15, 1.0f);
    s_.series.PointDiff.fill(0.0f);
    // With no value and no marker there is no first value either, so the result is -1.
    EXPECT_EQ(calc.LastMarkerIndex(kHighIndex15), -1);
}

TEST_F(CalculationTest, MarkerScansAreStrict) {
    LoadAt({}, kHighIndex15, 1.0f);
    const ResultsCalculation calc = CalculationOn(s_, hooks_);
    s_.series.PointDiff.fill(0.0f);
    // Differences of exactly ±1.0 equal the deviation and are not markers; the ±1.25 ones are.
    s_.series.PointDiff[5] = -1.0f;
    s_.series.PointDiff[6] = 1.0f;
    s_.series.PointDiff[8] = -1.25f;
    s_.series.PointDiff[9] = 1.25f;
    EXPECT_EQ(calc.NextFallMarker(0), 8);
    EXPECT_EQ(calc.NextRiseMarker(0), 9);
    // When no marker is found, both scans return 288, including for start indices at or past 288.
    EXPECT_EQ(calc.NextFallMarker(9), 288);
    EXPECT_EQ(calc.NextRiseMarker(10), 288);
    EXPECT_EQ(calc.NextRiseMarker(288), 288);
    EXPECT_EQ(calc.NextRiseMarker(400), 288);
}

// ---- Table size and the end-value rule -------------------------------------------------------

std::vector<std::pair<int, float>> ZigZag(int falls) {
    std::vector<std::pair<int, float>> points;
    // Even indices get 10.0 and odd ones 4.0, giving `falls` falls of 6.0 that start with a peak
    // at index 0.
    for (int i = 0; i < 2 * falls; ++i) points.push_back({i, i % 2 == 0 ? 10.0f : 4.0f});
    return points;
}

TEST_F(CalculationTest, RowCountOnlyGrows) {
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 5);
    LoadAt(ZigZag(6), kHighIndex15, 1.0f);
    Calculate();
    // Six falls need six data rows, so the grid grows to seven rows. The sixth fall runs from
    // index 10 (10:30) to 11 (10:45).
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 7);
    EXPECT_EQ(RowAt(6), (Row{"1", "10:30", "10.0", "10:45", " 4.0", " 6.0"}));
    LoadAt({{0, 10.0f}, {1, 4.0f}, {2, 9.0f}, {3, 4.0f}}, kHighIndex15, 1.0f);
    Calculate();
    // Two falls need fewer rows, yet the grid keeps its seven rows and empties the unused ones.
    // The index is (6.0 + 5.0) / 2 = 5.5.
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 7);
    for (int r = 3; r <= 6; ++r) EXPECT_EQ(RowAt(r), kEmptyRow) << r;
    EXPECT_EQ(s_.ce_ZELK.Text, "5.5");
}

TEST_F(CalculationTest, LeftoverTextsInLaterRowsDoNotCount) {
    LoadAt({{0, 10.0f}, {1, 4.0f}}, kHighIndex15, 1.0f);
    // Texts put into row 3 by hand look like a result row; the calculation clears them and does
    // not count them.
    s_.csg_Berechnung.SetCell(1, 3, "09:00");
    s_.csg_Berechnung.SetCell(2, 3, "20.0");
    s_.csg_Berechnung.SetCell(4, 3, " 1.0");
    Calculate();
    EXPECT_EQ(RowAt(3), kEmptyRow);
    EXPECT_EQ(s_.ce_ZELK.Text, "6.0");
}

TEST_F(CalculationTest, NoExcursion) {
    for (const auto& values : {std::vector<float>{}, std::vector<float>{6.0f, 6.0f, 6.0f}}) {
        Load(values);
        // Stale values in PeakFirst and ce_ZELK show that a calculation without excursions resets
        // them.
        s_.PeakFirst = true;
        s_.ce_ZELK.Text = "3.1";
        Calculate(true, false);
        EXPECT_FALSE(s_.PeakFirst);
        EXPECT_EQ(Header(2), "BG Nadir");
        EXPECT_EQ(Header(4), "BG Peak");
        EXPECT_EQ(s_.csg_Berechnung.RowCount(), 5);  // the end-value rule changes nothing
        for (const Row& row : Rows()) EXPECT_EQ(row, kEmptyRow);
        EXPECT_EQ(s_.ce_ZELK.Text, "");
    }
}

TEST_F(CalculationTest, EndValueRuleCanLeaveOnlyTheHeaderRow) {
    // One rise whose completed peak (index 1) lies after the last excursion from the end (0).
    LoadAt({{0, 5.0f}, {1, 9.0f}, {2, 8.0f}}, kHighIndex15, 1.0f);
    Calculate(true, false);
    // The only row goes, leaving just the header row, and its headers stay as they were.
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 1);
    EXPECT_EQ(Header(2), "BG Nadir");
    EXPECT_EQ(Header(5), s_.texts.AmplitudeHeader);
    EXPECT_EQ(s_.ce_ZELK.Text, "");
    // The next calculation adds rows again.
    Calculate(true, true);
    // With the end value included the row comes back, and the grid grows to two rows.
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 2);
    EXPECT_EQ(RowAt(1), (Row{"1", "08:00", " 5.0", "08:15", " 9.0", " 4.0"}));
}

TEST_F(CalculationTest, EndValueRuleKeepsARowEndingAtTheLastExcursion) {
    // The peak at index 1 is where the scan from the end finds its excursion.
    LoadAt({{0, 5.0f}, {1, 9.0f}, {2, 5.0f}}, kHighIndex15, 1.0f);
    Calculate(true, false);
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 5);
    EXPECT_EQ(RowAt(1), (Row{"1", "08:00", " 5.0", "08:15", " 9.0", " 4.0"}));
    EXPECT_EQ(s_.ce_ZELK.Text, "4.0");
}

TEST_F(CalculationTest, EndValueRuleUsesTheSecondTurningPointOfTheLastRow) {
    // Peak first: the last row's nadir, completed at index 5, lies after the last
    // excursion from the end (index 2): the row goes.
    LoadAt({{0, 10.0f}, {1, 4.0f}, {2, 10.0f}, {5, 4.0f}, {6, 4.5f}}, kHighIndex15, 1.0f);
    Calculate(true, false);
    // Row 2, from 10.0 at index 2 down to 4.0 at index 5, goes; row 1 with its fall of 6.0 stays
    // and alone sets the index.
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 2);
    EXPECT_EQ(s_.ce_ZELK.Text, "6.0");
}

// ---- English decimal point ---------------------------------------------------------------------

TEST_F(CalculationTest, EnglishModeWithACommaLocale) {
    UseLocale(',');
    s_.texts = EnglishTexts();
    s_.Sprache = "en";
    // English mode with a comma locale: the results must still use a point.
    s_.en1 = true;
    s_.de1 = false;
    Load(kWorkedExample);
    // Rewrites the statistics edits with a point before the calculation runs.
    EditsToPoint(s_);
    // The mean shows two decimals: 7.875 gives 7.88.
    EXPECT_EQ(s_.ce_Mittelwert.Text, "7.88");
    Calculate();
    EXPECT_EQ(Header(2), "G nadir");
    EXPECT_EQ(Header(4), "G peak");
    EXPECT_EQ(Rows(), (std::vector<Row>{{"1", "08:00", " 6.0", "08:45", "10.5", " 4.5"},
                                        {"1", "09:30", " 5.5", "10:30", " 9.0", " 3.5"},
                                        kEmptyRow,
                                        kEmptyRow}));
    EXPECT_EQ(s_.ce_ZELK.Text, "4.0");
    EXPECT_EQ(s_.ce_Mittelwert.Text, "7.88");
    EXPECT_EQ(s_.ce_StdAbw.Text, "1.49");
    // Again: the amplitudes are read back from texts with the comma of this calculation.
    Calculate(true, false);
    EXPECT_EQ(s_.ce_ZELK.Text, "4.5");
}

TEST_F(CalculationTest, GermanModeKeepsTheComma) {
    UseLocale(',');
    Load(kWorkedExample);
    Calculate();
    // In German mode under the comma locale, the comma appears in values, amplitudes and the index
    // alike.
    EXPECT_EQ(RowAt(1), (Row{"1", "08:00", " 6,0", "08:45", "10,5", " 4,5"}));
    EXPECT_EQ(s_.ce_ZELK.Text, "4,0");
    EXPECT_EQ(s_.ce_Mittelwert.Text, "7,88");
}

TEST_F(CalculationTest, AnUnreadableShownValueRaises) {
    // A calculation reads back the texts it wrote; a text in another notation fails.
    UseLocale(',');
    Load(kWorkedExample);
    ResultsCalculation calc = CalculationOn(s_, hooks_);
    s_.PeakFirst = false;
    s_.csg_Berechnung.SetCell(1, 1, "08:00");
    s_.csg_Berechnung.SetCell(2, 1, " 6.0");
    s_.csg_Berechnung.SetCell(4, 1, "10,5");
    // Row 1 is filled by hand, partly in point notation, and reading those texts back under the
    // comma locale throws ConversionError.
    EXPECT_THROW(calc.ComputeAmplitudes(), ConversionError);
}

// ---- Pending messages -------------------------------------------------------------------------------

TEST_F(CalculationTest, PendingMessagesRunOnceAfterClearingAndBeforeReadingTheOptions) {
    Load(kWorkedExample);
    Calculate();
    int runs = 0;
    // The hook runs while Button1Click waits for pending messages; by then the table and the index
    // are already cleared.
    hooks_.processEvents = [this, &runs] {
        ++runs;
        EXPECT_EQ(RowAt(1), kEmptyRow);
        EXPECT_EQ(s_.ce_ZELK.Text, "");
        s_.cb_Endwert = false;  // a click while the calculation waits
    };
    ResultsCalculation calculation = CalculationOn(s_, hooks_);
    s_.cb_Endwert = true;
    calculation.Button1Click();
    // The checkbox changed inside the hook takes effect, so the end value is left out, as in
    // WorkedExampleEndValueCut.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(s_.csg_Berechnung.RowCount(), 2);
    EXPECT_EQ(s_.ce_ZELK.Text, "4.5");
}

// ---- Fields of its own -------------------------------------------------------------------------------

TEST_F(CalculationTest, RunsOnFieldsOfItsOwnLikeOnTheWindowState) {
    UseLocale(',');
    Load(kWorkedExample);
    Calculate();

    // A separate grid and index edit, given the same header row as the window's.
    StringGrid grid{kResultColumns, kResultRowsAtStart};
    for (int c = 0; c < kResultColumns; ++c) grid.SetCell(c, 0, s_.csg_Berechnung.Cell(c, 0));
    NumericEdit zelk{{}, 1, 4, FloatFormat::Fixed, Alignment::RightJustify};
    bool peakFirst = false;
    int peakRows = 0, nadirRows = 0, firstRowIndex = 0;
    std::vector<std::string> around;
    // The output is bound to these local fields, while the markers stay shared with the state.
    const CalculationOutput output{.markers = s_.markers,
                                   .csg_Berechnung = grid,
                                   .ce_ZELK = zelk,
                                   .PeakFirst = peakFirst,
                                   .PeakRows = peakRows,
                                   .NadirRows = nadirRows,
                                   .FirstRowIndex = firstRowIndex};
    // Wraps the fixture's hooks with callbacks that record a call before and after the
    // calculation.
    CalculationHooks hooks{hooks_, [&around] { around.push_back("before"); }, [&around] { around.push_back("after"); }};
    ResultsCalculation(CalculationInputOf(s_), output, std::move(hooks)).Button1Click();

    EXPECT_EQ(around, (std::vector<std::string>{"before", "after"}));
    // Every cell, the index text, the flag and the counters must equal what the window-state
    // calculation wrote.
    ASSERT_EQ(grid.RowCount(), s_.csg_Berechnung.RowCount());
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < kResultColumns; ++c) EXPECT_EQ(grid.Cell(c, r), s_.csg_Berechnung.Cell(c, r));
    EXPECT_EQ(zelk.Text, s_.ce_ZELK.Text);
    EXPECT_EQ(peakFirst, s_.PeakFirst);
    EXPECT_EQ(peakRows, s_.PeakRows);
    EXPECT_EQ(nadirRows, s_.NadirRows);
    EXPECT_EQ(firstRowIndex, s_.FirstRowIndex);
}

}  // namespace
}  // namespace zelk
