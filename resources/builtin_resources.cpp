// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder table: no resources yet.
#include "builtin_resources.h"

namespace tav::res {
Blob FindResource(std::string_view) { return {}; }
}  // namespace tav::res
