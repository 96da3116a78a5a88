#pragma once

#include "calc/Calculation.h"
#include "data/Hooks.h"
#include "windowlogic/MainState.h"

namespace zelk {

// What the calculation reads of the main window's fields: the series, the options,
// the units and the header texts.
CalculationInput CalculationInputOf(const MainState& state);

// The calculation on the main window's fields: it reads the series, the options,
// the units and the header texts of `state` and writes its results table and
// excursion index; in English mode the shown decimal points become commas before
// it and points again after it.
ResultsCalculation CalculationOn(MainState& state, const WindowHooks& hooks);

}  // namespace zelk
