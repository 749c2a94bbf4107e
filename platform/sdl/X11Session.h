// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When the X server goes away (shut down, session ended), the program has nothing left to show:
// it says so on standard error and ends with status 0 instead of aborting.
void EndQuietlyWhenTheDisplayGoes();
