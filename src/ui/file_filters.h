// SPDX-License-Identifier: GPL-3.0-or-later
// File-dialog filters from the filter lists of the text table.
#pragma once
#include <QStringList>

namespace tav::ui {

// The filter list of a text-table text ("A (*.a)!*.a!B!*.*!!") as QFileDialog filters.
QStringList FileDialogFilters(int filterText);

}  // namespace tav::ui
