#pragma once

class TWindowRegistry;

// Registers the report window (every code OpenReport passes on: the report
// window decides what a code shows) and the voucher entry (190) and query
// (191) with the frame's window registry. Called once by main() at start-up.
void RegisterReportWindows(TWindowRegistry& Registry);
