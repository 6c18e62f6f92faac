#pragma once

// The interface state read from the login settings at start.

// 1 = traditional-character interface, else 0; set only at start.
extern int Big5Mode;
