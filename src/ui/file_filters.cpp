// SPDX-License-Identifier: GPL-3.0-or-later
// File-dialog filters from the text table's filter lists.
#include "ui/file_filters.h"

#include <QString>
#include <string_view>

#include "song/text_table.h"

namespace tav::ui {
namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QStringList FileDialogFilters(int filterText) {
    // Items come in pairs: a description that already shows its pattern, then the pattern.
    const auto items = song::TextListItems(filterText);
    QStringList filters;
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const QString name = FromView(items[i]);
        const QString pattern = FromView(items[i + 1]);
        filters << (name.contains(pattern) ? name : name + QStringLiteral(" (") + pattern + QLatin1Char(')'));
    }
    return filters;
}

}  // namespace tav::ui
