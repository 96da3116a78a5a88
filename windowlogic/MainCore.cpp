/*
 * Drives the main window's logic over one shared MainState and a set of WindowHooks. Start-up
 * loads texts, headers, a demo curve, datasets and the scale. A sensor file is read into the day
 * list, and a chosen day becomes a minute grid that is turned into a curve and statistics. The
 * results calculation runs on the same state. The drawing hooks are optional and are tested before
 * each use, and every series rebuild stores the mean before the standard deviation is computed.
 */
#include "windowlogic/MainCore.h"

#include <cmath>

#include "calc/Calculation.h"
#include "data/MinuteGrid.h"
#include "data/SensorReader.h"
#include "windowlogic/StateCalculation.h"
#include "windowlogic/StatisticsDisplay.h"

namespace zelk {

// clang-format off
const std::array<float, 48> kDemoValues = {
    18.5f, 15.1f, 13.9f, 12.7f, 11.6f, 16.7f, 17.9f, 16.5f, 16.5f, 15.9f, 16.5f, 16.5f,
    15.9f, 14.4f, 18.9f, 24.0f, 18.5f, 13.1f, 7.6f,  15.1f, 13.7f, 8.7f,  11.4f, 10.4f,
    9.3f,  17.6f, 14.7f, 11.8f, 9.6f,  13.8f, 17.9f, 16.2f, 14.4f, 13.3f, 12.1f, 10.9f,
    10.9f, 12.9f, 15.4f, 20.8f, 13.4f, 5.1f,  2.3f,  12.7f, 12.0f, 4.4f,  8.9f,  7.8f};
// clang-format on

MainCore::MainCore(LocaleInfo locale) {
    state_.locale = std::move(locale);
    SetCreationValues();
}

// Runs only from the constructor, so X_Raster and GridStep are already set when StartUp builds the
// series and when a later minute grid reads the grid step.
void MainCore::SetCreationValues() {
    state_.X_Raster = kRaster15;
    state_.series.CurveXOffset = 2;
    state_.GridStep = 5;
}

void MainCore::BuildMonthList() { state_.monthList = zelk::BuildMonthList(state_.Sprache, state_.locale); }

void MainCore::WriteHeaderRow() {
    // Forces peak-first order whatever PeakFirst holds. StartUpWith calls this after the language
    // step, so the start-up header ends peak-first even though ApplyLanguage first wrote it in
    // PeakFirst order.
    WriteHeaderTexts(true);
    state_.csg_Berechnung.SetCell(5, 0, state_.texts.AmplitudeHeader);
}

void MainCore::WriteHeaderTexts(bool peakFirst) {
    const TextTable& t = state_.texts;
    StringGrid& grid = state_.csg_Berechnung;
    grid.SetCell(0, 0, t.DayHeader);
    grid.SetCell(1, 0, t.TimeHeader);
    grid.SetCell(3, 0, t.TimeHeader);
    SetTurningPointHeaders(grid, peakFirst, t.PeakHeader, t.NadirHeader);
}

void MainCore::LoadDemoCurve() {
    state_.StartHour = kDemoStartHour;
    state_.DemoValue = kDemoValues;
}

void MainCore::CreateDatasets() {
    state_.werteTab.CreateWithDemo(state_.DemoValue);
    state_.sensorTab.DeleteAll();
    state_.sensorTab.RemoveFilter();
}

void MainCore::InitScale() {
    state_.YScale = 8.0f;
    // With YScale 8 the low target is kZeroRow minus 31.2 (3.9 × 8) and the high target is
    // kZeroRow minus 71.2 (8.9 × 8), each rounded to the nearest integer.
    state_.TargetLowY = static_cast<int>(std::lround(kZeroRow - 3.9L * state_.YScale));
    state_.TargetHighY = static_cast<int>(std::lround(kZeroRow - 8.9L * state_.YScale));
}

// The order matters. The language step sets Sprache and the texts that the month list and header
// row read, and the datasets and scale must exist before the layout step rebuilds the series from
// werteTab with YScale. Either step may be empty and is then skipped.
void MainCore::StartUpWith(const StartUpSteps& steps) {
    if (steps.language) steps.language();
    BuildMonthList();
    WriteHeaderRow();
    LoadDemoCurve();
    CreateDatasets();
    InitScale();
    if (steps.layout) steps.layout();
    // No day has been chosen at start-up, so the curve drawn from the demo data carries no date.
    state_.l_Datum.clear();
}

void MainCore::StartUp(const std::string& language) {
    StartUpSteps steps;
    // Captures language by reference, which is valid only because StartUpWith runs the step before
    // StartUp returns.
    steps.language = [this, &language] { ApplyLanguage(language); };
    steps.layout = [this] {
        if (hooks_.drawBackground) hooks_.drawBackground();
        RebuildSeries();
    };
    StartUpWith(steps);
}

void MainCore::ApplyLanguage(const std::string& code) {
    state_.Sprache = code;
    state_.texts = TextsFor(code);
    state_.f_Sensor.NoDateMessage = state_.texts.NoDateMessage;
    WriteHeaderTexts(state_.PeakFirst);
}

void MainCore::ClearResults() {
    // Row 0 holds the headers, so the clear starts at row 1.
    state_.csg_Berechnung.ClearRows(1);
    // The polyline to erase is rebuilt from the current series, so it matches the drawn curve only
    // while the series has not changed since it was drawn.
    EraseCurve();
    state_.ce_Mittelwert.Text.clear();
    state_.ce_StdAbw.Text.clear();
    state_.ce_ZELK.Text.clear();
    state_.l_Datum.clear();
    hooks_.ProcessEvents();
}

SensorFileRead MainCore::ReadSensorFile(const std::string& path, OtherFiles otherFiles) {
    SensorImport target{.sensorTab = state_.sensorTab,
                        .dayList = state_.f_Sensor.lb_Sensor,
                        .pidText = state_.ce_PID.Text,
                        .currentDateText = state_.CurrentDateText,
                        .currentTimeText = state_.CurrentTimeText,
                        .wrongFileText = state_.texts.WrongFileText,
                        .importErrorText = state_.texts.ImportErrorText,
                        .importUnit = state_.rg_Import,
                        .decimalSeparator = state_.locale.decimalSeparator};
    // A file whose header the reader accepts refills the day list, which leaves no
    // entry selected; a refused file keeps list and selection.
    const SensorFileRead outcome = zelk::ReadSensorFile(path, target, hooks_, otherFiles);
    // The selection is reset both when the list was refilled and when it shrank under the index.
    // For example, index 5 with 3 entries becomes -1, and so does any index when the list is
    // empty.
    if (outcome == SensorFileRead::Replaced ||
        state_.f_Sensor.lbItemIndex >= static_cast<int>(state_.f_Sensor.lb_Sensor.size()))
        state_.f_Sensor.lbItemIndex = -1;
    return outcome;
}

void MainCore::BuildMinuteGrid() {
    DayDialogState& day = state_.f_Sensor;
    GridInput input{.sensorTab = state_.sensorTab,
                    .werteTab = state_.werteTab,
                    .months = state_.monthList,
                    .selectedDate = day.SelectedDate,
                    .rasterText = day.cb_RasterText,
                    .rasterIndex = day.cb_RasterIndex,
                    .language = state_.Sprache,
                    .currentDateText = state_.CurrentDateText,
                    .currentTimeText = state_.CurrentTimeText,
                    .startHour = state_.StartHour,
                    .gridStep = state_.GridStep};
    GridCallbacks callbacks;
    // Only the background is redrawn here; the curve is drawn later by BuildSeries in gridFilled.
    callbacks.startHourSet = [this] {
        if (hooks_.drawBackground) hooks_.drawBackground();
    };
    // The mean is stored before the standard deviation is computed over the same series. The date
    // label is set only here, so a grid that never reports itself filled leaves the label as it
    // was.
    callbacks.gridFilled = [this] {
        state_.series.MeanGlucose = BuildSeries();
        state_.series.SdGlucose = SeriesStdDev();
        ShowStatistics();
        state_.l_Datum = state_.f_Sensor.SelectedDate;
        if (state_.en1) EditsToPoint(state_);
    };
    MinuteGrid grid(input, hooks_, std::move(callbacks));
    grid.BuildMinuteGrid();
}

float MainCore::BuildSeries() {
    SeriesSettings settings;
    settings.X_Raster = state_.X_Raster;
    settings.YScale = state_.YScale;
    settings.fiveMinuteMenu = state_.N5minRaster1;
    settings.rasterIndex = state_.f_Sensor.cb_RasterIndex;
    // Refills state_.series from werteTab and returns the mean. The curve is then drawn from the
    // new series, while any earlier curve is removed only by EraseCurve.
    const float mean = zelk::BuildSeries(state_.series, state_.werteTab, settings);
    if (hooks_.drawCurve) hooks_.drawCurve(BuildCurvePolyline(state_.series, state_.X_Raster));
    return mean;
}

float MainCore::SeriesStdDev() const { return zelk::SeriesStdDev(state_.series); }

void MainCore::EraseCurve() {
    if (hooks_.eraseCurve) hooks_.eraseCurve(BuildCurvePolyline(state_.series, state_.X_Raster));
}

void MainCore::RebuildSeries() {
    state_.series.MeanGlucose = BuildSeries();
    state_.series.SdGlucose = SeriesStdDev();
    ShowStatistics();
}

void MainCore::ShowStatistics() { zelk::ShowStatistics(state_); }

// Builds a new calculation on each click, so every run reads the current series, options and
// texts.
void MainCore::Button1Click() {
    ResultsCalculation calculation = CalculationOn(state_, hooks_);
    calculation.Button1Click();
}

}  // namespace zelk
