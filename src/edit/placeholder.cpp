// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder until the first editing sources land.
namespace tav::edit {}
