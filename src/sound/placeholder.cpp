// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder until the first sound sources land.
namespace tav::sound {}
