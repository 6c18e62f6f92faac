#pragma once

// Compacts the current account set after confirmation; refused while the set
// is open on the account connection. True on success.
bool CompactAccount();
