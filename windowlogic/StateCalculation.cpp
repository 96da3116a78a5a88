/*
 * Binds the results calculation to the main window's state. CalculationInputOf gathers the values
 * the calculation reads. CalculationOn pairs those with the fields it writes and with steps run
 * before and after it.
 */
#include "windowlogic/StateCalculation.h"

#include "windowlogic/StatisticsDisplay.h"

namespace zelk {

CalculationInput CalculationInputOf(const MainState& state) {
    return {.series = state.series,
            .cb_Startwert = state.cb_Startwert,
            .cb_Endwert = state.cb_Endwert,
            .rg_Anzeige = state.rg_Anzeige,
            .decimalSeparator = state.locale.decimalSeparator,
            .StartHour = state.StartHour,
            .PeakHeader = state.texts.PeakHeader,
            .NadirHeader = state.texts.NadirHeader};
}

ResultsCalculation CalculationOn(MainState& state, const WindowHooks& hooks) {
    const CalculationOutput output{.markers = state.markers,
                                   .csg_Berechnung = state.csg_Berechnung,
                                   .ce_ZELK = state.ce_ZELK,
                                   .PeakFirst = state.PeakFirst,
                                   .PeakRows = state.PeakRows,
                                   .NadirRows = state.NadirRows,
                                   .FirstRowIndex = state.FirstRowIndex};
    // The window hooks pass through unchanged, and the two empty slots are filled just below.
    CalculationHooks around{hooks, {}, {}};
    // Both steps capture state by reference, so state must outlive the returned calculation.
    around.beforeRun = [&state] {
        if (state.en1) EditsToComma(state);
    };
    around.afterRun = [&state] {
        if (state.en1) {
            EditsToPoint(state);
            // The results grid is converted as well as the edits, because the run has just written
            // new cells into it.
            GridToPoint(state);
        }
    };
    return ResultsCalculation(CalculationInputOf(state), output, std::move(around));
}

}  // namespace zelk
